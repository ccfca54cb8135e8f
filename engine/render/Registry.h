#pragma once
// Internal: the per-engine lists of enabled render components, in the order they were enabled.
#include <cstddef>
#include <cstdint>
#include <map>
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

template <class T>
class Registry {
public:
    void Add(T* item, RegistrySlot& slot) {
        if (slot.key != 0) return;
        slot.key = ++_next;
        if (_spare.empty()) {
            _items.emplace(slot.key, item);
            return;
        }
        // The node of an earlier removal (pooled objects are enabled and disabled all the time).
        auto node = std::move(_spare.back());
        _spare.pop_back();
        node.key() = slot.key;
        node.mapped() = item;
        _items.insert(std::move(node));
    }
    void Remove(RegistrySlot& slot) {
        if (slot.key == 0) return;
        auto node = _items.extract(slot.key);
        if (node && _spare.size() < kSpareNodes) _spare.push_back(std::move(node));
        slot.key = 0;
    }
    // f(item, key) in enable order. `f` must not add or remove items.
    template <class F>
    void ForEach(F&& f) const {
        for (const auto& [key, item] : _items) f(item, key);
    }
    size_t size() const { return _items.size(); }

private:
    static constexpr size_t kSpareNodes = 256;
    std::map<uint64_t, T*> _items;
    std::vector<typename std::map<uint64_t, T*>::node_type> _spare; // removed nodes, kept for reuse
    uint64_t _next = 0;
};

} // namespace Eng::detail
