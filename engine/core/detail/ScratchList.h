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
        if (t_freeGone) return;
        auto& free = Free().lists;
        if (!free.empty()) {
            list = std::move(free.back());
            free.pop_back();
        }
    }
    ~ScratchList() {
        if (t_freeGone) return; // the thread is ending: nothing to keep the storage for
        list.clear();
        auto& free = Free().lists;
        if (free.size() < kKept) free.push_back(std::move(list));
    }
    ScratchList(const ScratchList&) = delete;
    ScratchList& operator=(const ScratchList&) = delete;

    std::vector<T> list; // empty when taken

private:
    static constexpr size_t kKept = 8; // lists kept per element type and thread
    struct FreeLists {
        std::vector<std::vector<T>> lists;
        ~FreeLists() { t_freeGone = true; }
    };
    static FreeLists& Free() {
        thread_local FreeLists free;
        return free;
    }
    // Set once the thread's free lists are destroyed (a teardown at thread exit may still run).
    static inline thread_local bool t_freeGone = false;
};

} // namespace Eng::detail
