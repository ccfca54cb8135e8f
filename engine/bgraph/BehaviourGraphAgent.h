#pragma once
#include "engine/bgraph/BehaviourGraph.h"
#include "engine/core/Component.h"

#include <memory>
#include <string>

namespace Eng::BGraph {

// Runs a behaviour graph for its object: one tick per frame in the engine's Update, while the
// agent is enabled and its object active. Disabling the agent interrupts the running nodes
// (each gets its OnEnd); enabling it again starts the graph from its root. A graph whose root
// has finished stays finished until Restart.
class BehaviourGraphAgent : public Behaviour {
public:
    BehaviourGraphAgent() = default;
    BehaviourGraphAgent(const BehaviourGraphAgent& other);
    ~BehaviourGraphAgent() override;

    // The graph's key in the graph library (read when the agent starts), unless `graph` is set.
    std::string graphKey;
    std::shared_ptr<const BehaviourGraph> graph;
    // Values bound to this agent, by variable name; they replace the declared defaults of
    // variables of the same name and type when the graph is built (editor overrides).
    Blackboard overrides;

    // Binds a value for this agent (also in the running graph, when one is built).
    template <class T>
    void SetVariableValue(std::string_view name, T value) {
        overrides.Set<T>(name, value);
        if (_tree) _blackboard.Set<T>(name, std::move(value));
    }
    // The running graph's variables.
    Blackboard& GetBlackboard() { return _blackboard; }
    // The root's last status (Uninitialized before the first tick).
    NodeStatus Status() const { return _tree ? _tree->Status() : NodeStatus::Uninitialized; }
    // Interrupts what runs and starts the graph from its root at the next tick.
    void Restart();

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void BuildTree();

    Blackboard _blackboard;
    std::unique_ptr<Node> _tree;
    bool _buildFailed = false;
};

} // namespace Eng::BGraph
