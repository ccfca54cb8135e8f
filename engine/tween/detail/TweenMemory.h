#pragma once
// Tweens are made and dropped by the dozen every second of a battle (a shake per explosion, a
// banner's fades), so their memory is recycled: a tween's state, its completion state and its
// small arrays come from blocks sorted by size that a freed tween gives back for the next one.
// A block is only reused once the last handle to its tween is gone, so handles stay safe. Under
// the address sanitizer everything is allocated one by one (the component pool's switch).
#include "engine/core/detail/ComponentPool.h"

#include <cstddef>
#include <memory>
#include <new>
#include <utility>

namespace Eng::detail {

// A shared object whose memory (control block included) is recycled by size.
template <class T, class... Args>
std::shared_ptr<T> MakeRecycled(Args&&... args) {
    return MakeComponent<T>(std::forward<Args>(args)...);
}

// Blocks for arrays: sizes are rounded up to a power of two from 32 to 2048 bytes; larger
// arrays are allocated one by one.
void* AllocateRecycledArray(std::size_t bytes);
void FreeRecycledArray(void* block, std::size_t bytes) noexcept;

// An allocator for the vectors a tween keeps (its waypoints, a sequence's items).
template <class T>
struct RecyclingAllocator {
    using value_type = T;
    RecyclingAllocator() = default;
    template <class U>
    RecyclingAllocator(const RecyclingAllocator<U>&) {}

    T* allocate(std::size_t n) {
        static_assert(alignof(T) <= alignof(std::max_align_t), "over-aligned types are not recycled");
        return static_cast<T*>(AllocateRecycledArray(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { FreeRecycledArray(p, n * sizeof(T)); }
    friend bool operator==(const RecyclingAllocator&, const RecyclingAllocator&) { return true; }
};

} // namespace Eng::detail
