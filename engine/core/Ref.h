#pragma once
#include "engine/core/Object.h"
#include "engine/core/detail/CloneContext.h"

#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>

namespace Eng {

// Weak handle to an engine object: reads as empty once the object is destroyed and never keeps
// its memory alive. Copies made while a hierarchy is being instantiated are remapped to the copy.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* obj) { Assign(obj); }
    Ref(T& obj) { Assign(&obj); }
    template <class U>
        requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
    Ref(const Ref<U>& other) {
        if (other._control) {
            _control = other._control;
            _ptr = other._ptr;
        }
        RegisterForClone();
    }
    Ref(const Ref& other) : _control(other._control), _ptr(other._ptr) { RegisterForClone(); }
    Ref(Ref&& other) noexcept : _control(std::move(other._control)), _ptr(other._ptr) {
        other._ptr = nullptr;
        RegisterForClone();
    }
    Ref& operator=(const Ref& other) {
        _control = other._control;
        _ptr = other._ptr;
        RegisterForClone();
        return *this;
    }
    Ref& operator=(Ref&& other) noexcept {
        _control = std::move(other._control);
        _ptr = other._ptr;
        other._ptr = nullptr;
        RegisterForClone();
        return *this;
    }
    ~Ref() {
        if (auto* ctx = detail::CloneContext::Current()) ctx->Unregister(this);
    }

    // The object, or nullptr once it is destroyed (or when the Ref is empty).
    T* get() const { return (_control && _control->alive && _control->object) ? _ptr : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }

    // Identity comparison: the same object, whether or not it is still alive.
    bool operator==(const Ref& o) const { return _control == o._control; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* o) const { return get() == o; }
    bool SameObject(const Ref& o) const { return _control == o._control; }
    void Reset() {
        _control.reset();
        _ptr = nullptr;
    }
    // True when the Ref once pointed at an object (alive or not).
    bool WasAssigned() const { return _control != nullptr; }
    // The object while its memory exists, even after it was destroyed (for dispatch that
    // must still reach a destroyed receiver, as managed code would).
    T* GetIfPresent() const { return (_control && _control->object) ? _ptr : nullptr; }
    const void* ControlIdentity() const { return _control.get(); }

private:
    template <class U>
    friend class Ref;

    void Assign(T* obj) {
        if (obj) {
            _control = static_cast<const Object*>(obj)->controlBlock();
            _ptr = obj;
        }
        RegisterForClone();
    }
    T& Checked() const {
        T* p = get();
        if (!p) throw MissingObjectError("The object of type '" + std::string(TypeName()) +
                                         "' has been destroyed or was never assigned");
        return *p;
    }
    static const char* TypeName() { return typeid(T).name(); }
    void RegisterForClone() {
        if (auto* ctx = detail::CloneContext::Current()) ctx->Register(this, &Ref::Retarget);
    }
    static void Retarget(void* self, const std::unordered_map<const Object*, Object*>& map) {
        auto* ref = static_cast<Ref*>(self);
        if (!ref->_control || !ref->_control->object) return;
        auto it = map.find(ref->_control->object);
        if (it == map.end()) return;
        if (T* target = dynamic_cast<T*>(it->second)) {
            ref->_control = it->second->controlBlock();
            ref->_ptr = target;
        }
    }

    std::shared_ptr<ControlBlock> _control;
    T* _ptr = nullptr;
};

// True when `obj` is present and not destroyed.
template <class T>
bool IsAlive(const Ref<T>& ref) {
    return static_cast<bool>(ref);
}

} // namespace Eng
