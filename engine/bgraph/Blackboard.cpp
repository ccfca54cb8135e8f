/*
 * Stores variables in a flat list searched linearly by name, with Add keeping names unique. Copies
 * are deep, through Clone.
 */
#include "engine/bgraph/Blackboard.h"

namespace Eng::BGraph {

Blackboard::Blackboard(const Blackboard& other) {
    for (auto& v : other._variables) _variables.push_back(v->Clone());
}

Blackboard& Blackboard::operator=(const Blackboard& other) {
    if (this == &other) return *this;
    // Destroys the old variables, so pointers obtained from Find before the assignment dangle.
    _variables.clear();
    for (auto& v : other._variables) _variables.push_back(v->Clone());
    return *this;
}

void Blackboard::Add(std::unique_ptr<BlackboardVariableBase> variable) {
    for (auto& v : _variables)
        if (v->Name() == variable->Name()) {
            // The new object takes the old one's position, but pointers to the old one become
            // invalid.
            v = std::move(variable);
            return;
        }
    _variables.push_back(std::move(variable));
}

BlackboardVariableBase* Blackboard::Find(std::string_view name) const {
    for (auto& v : _variables)
        if (v->Name() == name) return v.get();
    return nullptr;
}

} // namespace Eng::BGraph
