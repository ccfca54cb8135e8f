/*
 * Keeps hierarchy copies nested per thread and, in Finish, first retargets the registered Refs
 * through the map from originals to copies, then runs the finishers.
 */
#include "engine/core/detail/CloneContext.h"

namespace Eng {

namespace detail {
CloneContext::CloneContext() : _previous(s_current) { s_current = this; }
CloneContext::~CloneContext() { s_current = _previous; }

void CloneContext::Finish() {
    // Stop registering before retargeting: retargeting assigns Refs.
    s_current = _previous;
    auto refs = std::move(_refs);
    _refs.clear();
    for (auto& [ref, fn] : refs) fn(ref, _map);
    // Filled before the finishers run, because IsCopy reads this set through the context they
    // receive.
    for (auto& entry : _map) _copies.insert(entry.second);
    auto finishers = std::move(_finishers);
    _finishers.clear();
    for (auto& [self, fn] : finishers) fn(self, *this);
    s_current = this;
}

void CloneContext::MoveFinisher(void* from, void* to) {
    auto it = _finishers.find(from);
    if (it == _finishers.end()) return;
    FinishFn fn = it->second;
    _finishers.erase(it);
    _finishers[to] = fn;
}
} // namespace detail

} // namespace Eng
