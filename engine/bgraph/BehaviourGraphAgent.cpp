/*
 * Builds an agent's node tree from the shared graph on first use, copying bound overrides into a
 * private blackboard beforehand, then ticks the root until it succeeds or fails.
 */
#include "engine/bgraph/BehaviourGraphAgent.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

namespace Eng::BGraph {

// The copy gets no blackboard or tree, so it builds its own.
BehaviourGraphAgent::BehaviourGraphAgent(const BehaviourGraphAgent& other)
    : Behaviour(other), graphKey(other.graphKey), graph(other.graph), overrides(other.overrides) {}

BehaviourGraphAgent::~BehaviourGraphAgent() = default;

void BehaviourGraphAgent::BuildTree() {
    if (_tree || _buildFailed) return;
    try {
        if (!graph && !graphKey.empty()) graph = BehaviourGraph::Load(graphKey);
    } catch (const std::exception& e) {
        // Keeps a failing load from being retried and logged every frame.
        _buildFailed = true;
        Log::Error(std::string("[BehaviourGraphAgent] ") + e.what());
        return;
    }
    if (!graph) return;
    _blackboard = graph->MakeBlackboard();
    for (auto& v : overrides.Variables()) {
        BlackboardVariableBase* slot = _blackboard.Find(v->Name());
        // Assign casts unchecked, so the types must match first; other overrides are skipped.
        if (slot && slot->Type() == v->Type()) slot->Assign(*v);
    }
    _tree = graph->Build(_blackboard, &gameObject());
}

void BehaviourGraphAgent::Start() { BuildTree(); }

void BehaviourGraphAgent::Update() {
    BuildTree();
    if (!_tree) return;
    NodeStatus s = _tree->Status();
    // An Interrupted root passes this test, so a re-enabled agent enters it again through OnStart.
    if (s == NodeStatus::Success || s == NodeStatus::Failure) return;
    _tree->Tick();
}

void BehaviourGraphAgent::Restart() {
    if (!_tree) return;
    // Running nodes get their OnEnd before the tree is replaced; the blackboard keeps its current
    // values.
    _tree->Interrupt();
    // Uninitialized-like: the next tick enters the root again.
    _tree = graph->Build(_blackboard, &gameObject());
}

void BehaviourGraphAgent::OnDisable() {
    if (_tree) _tree->Interrupt();
}

void BehaviourGraphAgent::OnDestroy() {
    if (_tree) _tree->Interrupt();
}

} // namespace Eng::BGraph
