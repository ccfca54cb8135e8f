/*
 * Works through children from a remembered index, so a running child resumes on the next tick
 * without earlier successful ones being repeated.
 */
#include "engine/bgraph/Sequence.h"

namespace Eng::BGraph {

NodeStatus Sequence::OnStart() {
    _index = 0;
    return Run();
}

NodeStatus Sequence::Run() {
    auto& children = Children();
    while (_index < children.size()) {
        NodeStatus s = children[_index]->Tick();
        if (s == NodeStatus::Running || s == NodeStatus::Waiting) return s;
        if (s == NodeStatus::Failure) return NodeStatus::Failure;
        // A successful child hands over to the next within the same tick.
        ++_index;
    }
    return NodeStatus::Success;
}

} // namespace Eng::BGraph
