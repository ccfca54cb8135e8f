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
    s_current = this;
}
} // namespace detail

} // namespace Eng
