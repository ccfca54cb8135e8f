/*
 * Ticks its single child and turns a failure into a success. Other statuses pass through, so an
 * unfinished child keeps this node running.
 */
#pragma once
#include "engine/bgraph/Node.h"

namespace Eng::BGraph {

// Succeeds whenever its child finishes.
class Succeeder : public Node {
protected:
    NodeStatus OnStart() override { return Map(Children().front()->Tick()); }
    NodeStatus OnUpdate() override { return Map(Children().front()->Tick()); }

private:
    static NodeStatus Map(NodeStatus s) { return s == NodeStatus::Failure ? NodeStatus::Success : s; }
};

} // namespace Eng::BGraph
