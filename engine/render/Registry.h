#pragma once
// Internal: the per-engine lists of enabled render components, in the order they were enabled.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Eng::detail {

// A component's place in a registry. Copies (Instantiate) start outside every registry.
struct RegistrySlot {
    uint64_t key = 0;
    RegistrySlot() = default;
    RegistrySlot(const RegistrySlot&) {}
    RegistrySlot& operator=(const RegistrySlot&) { return *this; }
};

// Run-time state of a component (live particles, trail points) that a copy does not take over:
// a copy made by Instantiate starts from a default T.
template <class T>
struct Transient {
    T value{};
    Transient() = default;
    Transient(const Transient&) {}
    Transient& operator=(const Transient&) { return *this; }
    T* operator->() { return &value; }
    const T* operator->() const { return &value; }
};

// A dense array in enable order. Keys only grow, so the array stays sorted by key: a removal
// finds its entry by binary search and leaves a hole, and the holes are squeezed out (order kept)
// once they make up half the array, never during a walk. Its storage is kept, so pooled objects
// enabled and disabled all the time cost no allocation.
template <class T>
class Registry {
public:
    void Add(T* item, RegistrySlot& slot) {
        if (slot.key != 0) return;
        slot.key = ++_next;
        _entries.push_back({slot.key, item});
        ++_version;
    }
    void Remove(RegistrySlot& slot) {
        if (slot.key == 0) return;
        auto it = std::lower_bound(_entries.begin(), _entries.end(), slot.key,
                                   [](const Entry& e, uint64_t key) { return e.key < key; });
        if (it != _entries.end() && it->key == slot.key && it->item) {
            it->item = nullptr;
            ++_holes;
            ++_version;
        }
        slot.key = 0;
        if (_walking == 0) Squeeze();
    }
    // f(item, key) in enable order. An item added during the walk is visited; one removed before
    // its turn is not.
    template <class F>
    void ForEach(F&& f) const {
        struct Walking { // left even when `f` throws
            int& n;
            explicit Walking(int& count) : n(count) { ++n; }
            ~Walking() { --n; }
        } walking(_walking);
        // Index-based: an Add during the walk may move the storage.
        for (size_t i = 0; i < _entries.size(); ++i)
            if (T* item = _entries[i].item) f(item, _entries[i].key);
    }
    size_t size() const { return _entries.size() - _holes; }
    // Changes whenever an item is added or removed.
    uint64_t version() const { return _version; }

private:
    struct Entry {
        uint64_t key;
        T* item; // nullptr: removed
    };
    void Squeeze() {
        while (!_entries.empty() && !_entries.back().item) {
            _entries.pop_back();
            --_holes;
        }
        if (_holes < 16 || _holes * 2 < _entries.size()) return;
        std::erase_if(_entries, [](const Entry& e) { return e.item == nullptr; });
        _holes = 0;
    }

    std::vector<Entry> _entries;
    size_t _holes = 0;
    uint64_t _next = 0;
    uint64_t _version = 0;
    mutable int _walking = 0;
};

} // namespace Eng::detail
