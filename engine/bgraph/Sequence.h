#pragma once
#include "engine/bgraph/Node.h"

namespace Eng::BGraph {

// Runs its children in order; fails at the first that fails, succeeds when all succeed.
class Sequence : public Node {
protected:
    NodeStatus OnStart() override;
    NodeStatus OnUpdate() override { return Run(); }

private:
    NodeStatus Run();
    size_t _index = 0;
};

} // namespace Eng::BGraph
