#pragma once
#include "engine/bgraph/BlackboardVariable.h"

#include <memory>
#include <string_view>
#include <vector>

namespace Eng::BGraph {

// The typed variables of one agent, by name.
class Blackboard {
public:
    Blackboard() = default;
    Blackboard(const Blackboard& other);
    Blackboard& operator=(const Blackboard& other);
    Blackboard(Blackboard&&) = default;
    Blackboard& operator=(Blackboard&&) = default;

    // Adds a variable, or replaces the one of that name.
    void Add(std::unique_ptr<BlackboardVariableBase> variable);
    // The variable of that name, or nullptr.
    BlackboardVariableBase* Find(std::string_view name) const;
    template <class T>
    BlackboardVariable<T>* Get(std::string_view name) const {
        auto* v = Find(name);
        return (v && v->Type() == typeid(T)) ? static_cast<BlackboardVariable<T>*>(v) : nullptr;
    }
    // Sets (adding when missing) a variable of type T.
    template <class T>
    void Set(std::string_view name, T value) {
        if (auto* v = Get<T>(name)) v->Value = std::move(value);
        else Add(std::make_unique<BlackboardVariable<T>>(std::string(name), std::move(value)));
    }
    const std::vector<std::unique_ptr<BlackboardVariableBase>>& Variables() const { return _variables; }

private:
    std::vector<std::unique_ptr<BlackboardVariableBase>> _variables;
};

} // namespace Eng::BGraph
