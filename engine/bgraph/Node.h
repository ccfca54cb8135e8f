#pragma once
#include "engine/bgraph/Blackboard.h"
#include "engine/bgraph/NodeStatus.h"
#include "engine/platform/Json.h"

#include <memory>
#include <string>
#include <vector>

namespace Eng {
class GameObject;
}

namespace Eng::BGraph {

// A node of a behaviour graph. Entering a node runs OnStart; when that reports Running, OnUpdate
// runs on later ticks (never the same one) until it reports Success or Failure. OnEnd runs
// exactly once per entry: when the node finishes, or when it is interrupted while running.
class Node {
public:
    virtual ~Node() = default;

    // Runs one tick of this node under the rules above; Waiting counts as Running.
    NodeStatus Tick();
    // Stops a running node: its running children first, then its own OnEnd; status Interrupted.
    void Interrupt();
    NodeStatus Status() const { return _status; }

    // The node's name for diagnostics (its "name" in the graph file, else its type).
    const std::string& Name() const { return _name; }
    // Reads the node's parameters from its graph file entry; throws std::runtime_error saying
    // what is wrong. Nothing by default.
    virtual void Configure(const Json& /*params*/) {}

    std::vector<std::unique_ptr<Node>>& Children() { return _children; }

protected:
    virtual NodeStatus OnStart() { return NodeStatus::Success; }
    virtual NodeStatus OnUpdate() { return NodeStatus::Success; }
    virtual void OnEnd() {}

    // The object of the agent running the graph.
    GameObject* Owner() const { return _owner; }
    // The blackboard variable linked to this node's field `field` (nullptr when unlinked or of
    // another type).
    template <class T>
    BlackboardVariable<T>* Variable(std::string_view field) const {
        for (auto& [name, v] : _links)
            if (name == field) return (v && v->Type() == typeid(T)) ? static_cast<BlackboardVariable<T>*>(v) : nullptr;
        return nullptr;
    }

private:
    friend class BehaviourGraph;
    std::string _name;
    GameObject* _owner = nullptr;
    std::vector<std::pair<std::string, BlackboardVariableBase*>> _links;
    std::vector<std::unique_ptr<Node>> _children;
    NodeStatus _status = NodeStatus::Uninitialized;
};

// A leaf node that acts on the agent.
class Action : public Node {};

} // namespace Eng::BGraph
