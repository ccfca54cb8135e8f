/*
 * Tries children from a remembered index, so a running child resumes on the next tick without
 * earlier failed ones being tried again.
 */
#include "engine/bgraph/Selector.h"

namespace Eng::BGraph {

NodeStatus Selector::OnStart() {
    _index = 0;
    return Run();
}

NodeStatus Selector::Run() {
    auto& children = Children();
    while (_index < children.size()) {
        NodeStatus s = children[_index]->Tick();
        if (s == NodeStatus::Running || s == NodeStatus::Waiting) return s;
        if (s == NodeStatus::Success) return NodeStatus::Success;
        // A failed child hands over to the next within the same tick.
        ++_index;
    }
    return NodeStatus::Failure;
}

} // namespace Eng::BGraph
