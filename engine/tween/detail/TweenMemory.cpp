/*
 * Serves array memory from a pool chosen by byte count, or from the global heap for larger arrays
 * and when pooling is compiled out. Freeing repeats that choice from the size alone, so a block
 * must be freed with the byte count it was allocated with.
 */
#include "engine/tween/detail/TweenMemory.h"

namespace Eng::detail {
namespace {

#if ENG_COMPONENT_POOL
constexpr std::size_t kLargestRecycled = 2048;

// The pool of the size class of `bytes` (at most kLargestRecycled).
BlockPool& ArrayPool(std::size_t bytes) {
    // The first class that fits wins: 100 bytes take a 128-byte block.
    if (bytes <= 32) return PoolOfSize<32>();
    if (bytes <= 64) return PoolOfSize<64>();
    if (bytes <= 128) return PoolOfSize<128>();
    if (bytes <= 256) return PoolOfSize<256>();
    if (bytes <= 512) return PoolOfSize<512>();
    if (bytes <= 1024) return PoolOfSize<1024>();
    return PoolOfSize<kLargestRecycled>();
}
#endif

} // namespace

void* AllocateRecycledArray(std::size_t bytes) {
#if ENG_COMPONENT_POOL
    if (bytes <= kLargestRecycled) return ArrayPool(bytes).Allocate();
#endif
    return ::operator new(bytes);
}

void FreeRecycledArray(void* block, [[maybe_unused]] std::size_t bytes) noexcept {
    if (!block) return;
#if ENG_COMPONENT_POOL
    if (bytes <= kLargestRecycled) {
        ArrayPool(bytes).Free(block);
        return;
    }
#endif
    ::operator delete(block);
}

} // namespace Eng::detail
