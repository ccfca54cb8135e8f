#pragma once
#include "engine/bgraph/Node.h"

namespace Eng::BGraph {

// Runs its child again and again, `count` times (0: for ever). A run that finishes ends the
// tick; the next run starts in the next tick, so a child that finishes at once never spins
// inside one frame.
class Repeat : public Node {
public:
    void Configure(const Json& params) override;

protected:
    NodeStatus OnStart() override;
    NodeStatus OnUpdate() override { return Step(); }

private:
    NodeStatus Step();
    int _count = 0;
    int _done = 0;
};

} // namespace Eng::BGraph
