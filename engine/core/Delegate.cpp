/*
 * Gives out increasing, process-wide unique closure ids, starting at 1.
 */
#include "engine/core/Delegate.h"

namespace Eng::detail {
uint64_t NextClosureId() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}
} // namespace Eng::detail
