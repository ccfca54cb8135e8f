#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace Eng {

class Object;

// Thrown by an engine operation on an object whose destroy callbacks have already run,
// and by dereferencing an empty Ref.
class MissingObjectError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Shared between an object and every Ref to it. It never keeps the object's memory alive.
struct ControlBlock {
    Object* object = nullptr; // cleared when the object's memory goes away
    bool alive = true;        // false from the moment Destroy is requested
};

namespace detail {
// While a hierarchy is being copied, every Ref that is copy-constructed registers itself here;
// once all components exist, Refs pointing into the original are retargeted to the copy.
class CloneContext {
public:
    using RetargetFn = void (*)(void* ref, const std::unordered_map<const Object*, Object*>& map);

    static CloneContext* Current() { return s_current; }
    void Register(void* ref, RetargetFn fn) { _refs[ref] = fn; }
    void Unregister(void* ref) { _refs.erase(ref); }
    void Map(const Object* from, Object* to) { _map[from] = to; }
    void Finish();

    CloneContext();
    ~CloneContext();
    CloneContext(const CloneContext&) = delete;
    CloneContext& operator=(const CloneContext&) = delete;

private:
    static inline thread_local constinit CloneContext* s_current = nullptr;
    CloneContext* _previous = nullptr;
    std::unordered_map<void*, RetargetFn> _refs;
    std::unordered_map<const Object*, Object*> _map;
};
} // namespace detail

// Base of every engine object: a process-unique instance id that is never reused, a name and
// the destroyed state.
class Object : public std::enable_shared_from_this<Object> {
public:
    Object();
    explicit Object(std::string name);
    Object(const Object& other);            // a copy is a new object with a new id
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    int32_t GetInstanceID() const { return _instanceId; }
    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    // False from the moment Destroy was requested ("counts as absent").
    bool IsAlive() const { return _control->alive; }
    // True once the destroy callbacks have run; engine operations then throw.
    bool IsDestroyed() const { return _destroyed; }
    void ThrowIfDestroyed() const;

    // Runs `fn` once when this object is destroyed (after OnDestroy). Added to an object whose
    // destroy callbacks have already run, `fn` runs at once; added while a destroy is pending, it
    // runs with that destroy.
    void AddDestroyListener(std::function<void()> fn);

    const std::shared_ptr<ControlBlock>& controlBlock() const { return _control; }

    // Requests destruction (deferred to the end of the frame).
    static void Destroy(Object* obj);
    static void Destroy(Object& obj) { Destroy(&obj); }

protected:
    friend class Engine;
    friend class GameObject;
    void MarkDestroyRequested();
    void RunDestroyListeners();
    void MarkDestroyed() { _destroyed = true; }
    virtual void OnDestroyRequested() {}

private:
    int32_t _instanceId;
    std::string _name;
    std::shared_ptr<ControlBlock> _control;
    bool _destroyed = false;
    bool _listenersRan = false;
    std::vector<std::function<void()>> _destroyListeners;
};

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
inline bool IsAlive(const Object* obj) { return obj && obj->IsAlive(); }
template <class T>
bool IsAlive(const Ref<T>& ref) {
    return static_cast<bool>(ref);
}

} // namespace Eng
