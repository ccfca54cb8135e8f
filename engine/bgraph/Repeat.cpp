/*
 * Counts finished runs of one child, whether they succeeded or failed, and reports Running between
 * them.
 */
#include "engine/bgraph/Repeat.h"

#include <stdexcept>

namespace Eng::BGraph {

void Repeat::Configure(const Json& params) {
    if (!params.contains("count")) return;
    const Json& c = params["count"];
    // The upper bound keeps the value within a 32-bit int for the conversion below.
    if (!c.is_number_integer() || c.get<int64_t>() < 0 || c.get<int64_t>() > 1'000'000'000)
        throw std::runtime_error("'count' must be a whole number from 0 (for ever)");
    _count = c.get<int>();
}

NodeStatus Repeat::OnStart() {
    _done = 0;
    return Step();
}

NodeStatus Repeat::Step() {
    NodeStatus s = Children().front()->Tick();
    if (s == NodeStatus::Running || s == NodeStatus::Waiting) return s;
    ++_done;
    // With a count of 3 and a child that finishes at once, two ticks return Running and the third
    // Success.
    if (_count > 0 && _done >= _count) return NodeStatus::Success;
    return NodeStatus::Running; // the next run starts in the next tick
}

} // namespace Eng::BGraph
