/*
 * Ticks its single child on entry and on later ticks alike, and passes the mapped status up. It
 * needs one child, which its registry entry demands.
 */
#pragma once
#include "engine/bgraph/Node.h"

namespace Eng::BGraph {

// Swaps its child's success and failure.
class Inverter : public Node {
protected:
    NodeStatus OnStart() override { return Map(Children().front()->Tick()); }
    NodeStatus OnUpdate() override { return Map(Children().front()->Tick()); }

private:
    static NodeStatus Map(NodeStatus s) {
        if (s == NodeStatus::Success) return NodeStatus::Failure;
        if (s == NodeStatus::Failure) return NodeStatus::Success;
        // Running and Waiting pass through unchanged, so the child is ticked again.
        return s;
    }
};

} // namespace Eng::BGraph
