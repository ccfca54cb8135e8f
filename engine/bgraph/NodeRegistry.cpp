/*
 * Keeps two locked tables, from type names in graph files to node descriptions and to variable
 * makers. The built-in entries are filled in when the tables are first used, and later
 * registrations add to them or replace an entry of the same name.
 */
#include "engine/bgraph/NodeRegistry.h"

#include "engine/bgraph/Inverter.h"
#include "engine/bgraph/Repeat.h"
#include "engine/bgraph/Selector.h"
#include "engine/bgraph/Sequence.h"
#include "engine/bgraph/Succeeder.h"
#include "engine/bgraph/Wait.h"

#include <map>
#include <mutex>

namespace Eng::BGraph {

namespace {

using VariableMaker = std::function<std::unique_ptr<BlackboardVariableBase>(std::string)>;

struct Tables {
    // The transparent comparator std::less<> lets a string_view be looked up without building a
    // string.
    std::map<std::string, NodeTypeInfo, std::less<>> nodes;
    std::map<std::string, VariableMaker, std::less<>> variables;
    Tables() {
        // Stands for no practical upper limit: 1 << 20 is 1,048,576 children.
        constexpr int many = 1 << 20;
        nodes["Sequence"] = NodeTypeInfo{[] { return std::make_unique<Sequence>(); }, 1, many, {}};
        nodes["Selector"] = NodeTypeInfo{[] { return std::make_unique<Selector>(); }, 1, many, {}};
        nodes["Repeat"] = NodeTypeInfo{[] { return std::make_unique<Repeat>(); }, 1, 1, {}};
        nodes["Inverter"] = NodeTypeInfo{[] { return std::make_unique<Inverter>(); }, 1, 1, {}};
        nodes["Succeeder"] = NodeTypeInfo{[] { return std::make_unique<Succeeder>(); }, 1, 1, {}};
        nodes["Wait"] = NodeTypeInfo{[] { return std::make_unique<Wait>(); }, 0, 0, {}};
        variables["float"] = [](std::string n) { return std::make_unique<BlackboardVariable<float>>(std::move(n)); };
        variables["int"] = [](std::string n) { return std::make_unique<BlackboardVariable<int>>(std::move(n)); };
        variables["bool"] = [](std::string n) { return std::make_unique<BlackboardVariable<bool>>(std::move(n)); };
    }
};

Tables& T() {
    // Built on first call, so registrations made during static initialization in other source
    // files find the tables ready.
    static Tables t;
    return t;
}
std::mutex& M() {
    static std::mutex m;
    return m;
}

} // namespace

void NodeRegistry::Register(std::string type, NodeTypeInfo info) {
    std::lock_guard lock(M());
    T().nodes[std::move(type)] = std::move(info);
}

const NodeTypeInfo* NodeRegistry::Find(std::string_view type) {
    std::lock_guard lock(M());
    auto it = T().nodes.find(type);
    // The pointer outlives the lock: map entries keep their address while other types are added,
    // though registering the same type again overwrites what it points to.
    return it == T().nodes.end() ? nullptr : &it->second;
}

void NodeRegistry::RegisterVariableType(std::string typeName, VariableMaker make) {
    std::lock_guard lock(M());
    T().variables[std::move(typeName)] = std::move(make);
}

std::unique_ptr<BlackboardVariableBase> NodeRegistry::MakeVariable(std::string_view typeName, std::string name) {
    VariableMaker make;
    {
        std::lock_guard lock(M());
        auto it = T().variables.find(typeName);
        if (it == T().variables.end()) return nullptr;
        // Copied so that the maker runs after the lock is released; a maker that used the registry
        // itself would otherwise lock the non-recursive mutex twice.
        make = it->second;
    }
    return make(std::move(name));
}

} // namespace Eng::BGraph
