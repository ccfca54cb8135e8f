/*
 * Drives a node's life cycle: the stored status alone decides whether a tick enters the node or
 * continues it, so a finished or interrupted node starts over when ticked again.
 */
#include "engine/bgraph/Node.h"

namespace Eng::BGraph {

namespace {
bool IsRunning(NodeStatus s) { return s == NodeStatus::Running || s == NodeStatus::Waiting; }
} // namespace

NodeStatus Node::Tick() {
    NodeStatus result = IsRunning(_status) ? OnUpdate() : OnStart();
    if (IsRunning(result)) {
        _status = result;
        return result;
    }
    // Anything that is not a result counts as a failure.
    if (result != NodeStatus::Success) result = NodeStatus::Failure;
    // Stored before OnEnd, so that the hook already sees the final status.
    _status = result;
    OnEnd();
    return result;
}

void Node::Interrupt() {
    if (!IsRunning(_status)) return;
    for (auto& child : _children) child->Interrupt();
    _status = NodeStatus::Interrupted;
    OnEnd();
}

} // namespace Eng::BGraph
