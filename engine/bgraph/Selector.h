#pragma once
#include "engine/bgraph/Node.h"

namespace Eng::BGraph {

// Runs its children in order; succeeds at the first that succeeds, fails when all fail.
class Selector : public Node {
protected:
    NodeStatus OnStart() override;
    NodeStatus OnUpdate() override { return Run(); }

private:
    NodeStatus Run();
    size_t _index = 0;
};

} // namespace Eng::BGraph
