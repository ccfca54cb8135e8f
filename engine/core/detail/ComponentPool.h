#pragma once
// Components of one size side by side in memory: a per-frame walk over many of them then reads
// memory in order instead of jumping between objects, transforms and control blocks. Under the
// address sanitizer components are allocated one by one, so it still sees every misuse.
#include <cstddef>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define ENG_COMPONENT_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENG_COMPONENT_POOL 0
#endif
#endif
#ifndef ENG_COMPONENT_POOL
#define ENG_COMPONENT_POOL 1
#endif

namespace Eng::detail {

// Fixed-size blocks carved from chunks that live for the whole run; a freed block is reused by
// the next allocation of that size.
class BlockPool {
public:
    explicit BlockPool(size_t blockSize);
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;

    // A block of the pool's size, aligned for any scalar type.
    void* Allocate();
    // Gives back a block of this pool.
    void Free(void* block);

private:
    struct FreeBlock {
        FreeBlock* next;
    };
    const size_t _blockSize;
    size_t _nextChunkBlocks = 32;
    std::mutex _mutex;
    FreeBlock* _free = nullptr;
    std::vector<std::unique_ptr<std::byte[]>> _chunks;
};

// The pool of blocks of `size` bytes; never destroyed, since components may be released while
// statics are torn down at exit.
template <size_t Size>
BlockPool& PoolOfSize() {
    static auto* pool = new BlockPool(Size);
    return *pool;
}

// Allocates single objects from the pool of their size (shared-pointer control blocks included).
template <class T>
struct PoolAllocator {
    using value_type = T;
    PoolAllocator() = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) {}

    T* allocate(size_t n) {
        if (n != 1 || alignof(T) > alignof(std::max_align_t)) return static_cast<T*>(::operator new(n * sizeof(T)));
        return static_cast<T*>(PoolOfSize<RoundedSize()>().Allocate());
    }
    void deallocate(T* p, size_t n) {
        if (n != 1 || alignof(T) > alignof(std::max_align_t)) {
            ::operator delete(p);
            return;
        }
        PoolOfSize<RoundedSize()>().Free(p);
    }
    friend bool operator==(const PoolAllocator&, const PoolAllocator&) { return true; }

private:
    static constexpr size_t RoundedSize() {
        constexpr size_t a = alignof(std::max_align_t);
        return (sizeof(T) + a - 1) / a * a;
    }
};

// A new component of type T, pooled by size where that is on.
template <class T, class... Args>
std::shared_ptr<T> MakeComponent(Args&&... args) {
#if ENG_COMPONENT_POOL
    return std::allocate_shared<T>(PoolAllocator<T>{}, std::forward<Args>(args)...);
#else
    return std::make_shared<T>(std::forward<Args>(args)...);
#endif
}

} // namespace Eng::detail
