#pragma once
#include "engine/bgraph/BlackboardVariable.h"
#include "engine/bgraph/Node.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Eng::BGraph {

// A blackboard link a node type needs: its field name and the variable type name it takes.
struct NodeVariableField {
    std::string field;
    std::string typeName;
};

// How graph files name a node type: its factory, how many children it takes and its links.
struct NodeTypeInfo {
    std::function<std::unique_ptr<Node>()> make;
    int minChildren = 0;
    int maxChildren = 0;
    std::vector<NodeVariableField> variables;
};

// The node types and blackboard variable types graph files may name. The built-in flow nodes
// are always known; games add their actions and the types of their variables.
class NodeRegistry {
public:
    static void Register(std::string type, NodeTypeInfo info);
    template <class T>
    static void RegisterAction(std::string type, std::vector<NodeVariableField> variables = {}) {
        Register(std::move(type), NodeTypeInfo{[] { return std::make_unique<T>(); }, 0, 0, std::move(variables)});
    }
    static const NodeTypeInfo* Find(std::string_view type);

    // A variable type by the name graph files use ("float", "WeaponController", ...).
    static void RegisterVariableType(std::string typeName,
                                     std::function<std::unique_ptr<BlackboardVariableBase>(std::string name)> make);
    template <class T>
    static void RegisterVariableType(std::string typeName) {
        RegisterVariableType(std::move(typeName),
                             [](std::string name) { return std::make_unique<BlackboardVariable<T>>(std::move(name)); });
    }
    // A fresh variable of that type, or nullptr for an unknown type name.
    static std::unique_ptr<BlackboardVariableBase> MakeVariable(std::string_view typeName, std::string name);
};

} // namespace Eng::BGraph
