#pragma once
#include <memory>
#include <string>
#include <typeindex>

namespace Eng::BGraph {

// A named, typed slot of an agent's blackboard.
class BlackboardVariableBase {
public:
    explicit BlackboardVariableBase(std::string name) : _name(std::move(name)) {}
    virtual ~BlackboardVariableBase() = default;
    const std::string& Name() const { return _name; }
    virtual std::type_index Type() const = 0;
    // A copy; copying an engine reference inside a template copy retargets it like any Ref.
    virtual std::unique_ptr<BlackboardVariableBase> Clone() const = 0;
    // Takes the value of `other` (same type).
    virtual void Assign(const BlackboardVariableBase& other) = 0;

private:
    std::string _name;
};

template <class T>
class BlackboardVariable final : public BlackboardVariableBase {
public:
    explicit BlackboardVariable(std::string name, T value = T{})
        : BlackboardVariableBase(std::move(name)), Value(std::move(value)) {}
    T Value;
    std::type_index Type() const override { return typeid(T); }
    std::unique_ptr<BlackboardVariableBase> Clone() const override {
        return std::make_unique<BlackboardVariable>(Name(), Value);
    }
    void Assign(const BlackboardVariableBase& other) override {
        Value = static_cast<const BlackboardVariable&>(other).Value;
    }
};

} // namespace Eng::BGraph
