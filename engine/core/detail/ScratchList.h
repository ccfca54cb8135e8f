#pragma once
#include <cstddef>
#include <utility>
#include <vector>

namespace Eng::detail {

// A working list for one call that reuses the storage of earlier calls: taken from a small
// per-thread free list (or made empty when none is left, as a nested call finds it) and handed
// back cleared when the scope ends, so a path run every frame allocates nothing once warm.
template <class T>
class ScratchList {
public:
    ScratchList() {
        auto& free = Free();
        if (!free.empty()) {
            list = std::move(free.back());
            free.pop_back();
        }
    }
    ~ScratchList() {
        list.clear();
        auto& free = Free();
        if (free.size() < kKept) free.push_back(std::move(list));
    }
    ScratchList(const ScratchList&) = delete;
    ScratchList& operator=(const ScratchList&) = delete;

    std::vector<T> list; // empty when taken

private:
    static constexpr size_t kKept = 8; // lists kept per element type and thread
    static std::vector<std::vector<T>>& Free() {
        thread_local std::vector<std::vector<T>> free;
        return free;
    }
};

} // namespace Eng::detail
