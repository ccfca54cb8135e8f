#pragma once
// Internal: the per-engine lists of enabled render components, in the order they were enabled.
#include <cstdint>
#include <map>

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
        _items.emplace(slot.key, item);
    }
    void Remove(RegistrySlot& slot) {
        if (slot.key == 0) return;
        _items.erase(slot.key);
        slot.key = 0;
    }
    // f(item, key) in enable order. `f` must not add or remove items.
    template <class F>
    void ForEach(F&& f) const {
        for (const auto& [key, item] : _items) f(item, key);
    }
    size_t size() const { return _items.size(); }

private:
    std::map<uint64_t, T*> _items;
    uint64_t _next = 0;
};

} // namespace Eng::detail
