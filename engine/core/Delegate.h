#pragma once
#include "engine/core/Object.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace Eng {

namespace detail {
uint64_t NextClosureId();
}

template <class Sig>
class Delegate;

// A callable with an identity: a method bound to its receiver compares equal to any other
// binding of the same receiver and method; a closure compares equal only to copies of itself.
// A receiver that is an engine object is held by Ref (so bindings in templates are remapped
// when the template is copied); it is called as long as its memory exists, even once destroyed.
template <class R, class... A>
class Delegate<R(A...)> {
public:
    Delegate() = default;
    Delegate(std::nullptr_t) {}

    // A closure (lambda, function object, free function).
    template <class F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, Delegate> && std::is_invocable_r_v<R, F&, A...> &&
                 !std::is_same_v<std::remove_cvref_t<F>, std::nullptr_t>)
    Delegate(F&& f) : _closure(std::forward<F>(f)) {
        uint64_t id = detail::NextClosureId();
        std::memcpy(_method, &id, sizeof id);
        _invoke = &InvokeClosure;
    }

    // A method bound to its receiver.
    template <class C, class B, class M>
        requires std::is_base_of_v<B, C>
    static Delegate Bind(C* receiver, M B::*method) {
        Delegate d;
        static_assert(sizeof(method) <= sizeof(d._method), "member pointer too large");
        std::memcpy(d._method, &method, sizeof(method));
        if constexpr (std::is_base_of_v<Object, C>) {
            d._object = Ref<Object>(static_cast<Object*>(receiver));
            d._invoke = &InvokeObjectMember<C, B, M>;
        } else {
            d._raw = receiver;
            d._invoke = &InvokeRawMember<C, B, M>;
        }
        return d;
    }

    // A method bound to a plain receiver through an owner token: the call is skipped once the
    // owner is gone (the receiver's memory may be gone with it).
    template <class C, class B, class M>
        requires(std::is_base_of_v<B, C> && !std::is_base_of_v<Object, C>)
    static Delegate Bind(C* receiver, M B::*method, std::weak_ptr<const void> owner) {
        Delegate d = Bind(receiver, method);
        d._owner = std::move(owner);
        d._owned = true;
        return d;
    }

    explicit operator bool() const { return _invoke != nullptr; }
    bool empty() const { return _invoke == nullptr; }

    R operator()(A... args) const {
        if (!_invoke) throw std::bad_function_call();
        return _invoke(*this, std::forward<A>(args)...);
    }

    // True for a method bound to an engine object (the bindings a copy of a hierarchy remaps).
    bool BindsEngineObject() const { return _invoke && _object.WasAssigned(); }
    // The engine object a method is bound to, while its memory exists.
    const Object* EngineReceiver() const { return _object.GetIfPresent(); }

    // False when the receiver's memory (or a plain receiver's owner) is gone: the call would do
    // nothing.
    bool HasLiveTarget() const {
        if (!_invoke) return false;
        if (_object.WasAssigned()) return _object.GetIfPresent() != nullptr;
        if (_owned) return !_owner.expired();
        return true;
    }

    bool operator==(const Delegate& o) const {
        if (_invoke != o._invoke) return false;
        if (!_invoke) return true;
        if (std::memcmp(_method, o._method, sizeof _method) != 0) return false;
        if (_object.WasAssigned() || o._object.WasAssigned()) return _object.SameObject(o._object);
        return _raw == o._raw;
    }
    bool operator!=(const Delegate& o) const { return !(*this == o); }

    size_t Hash() const {
        size_t h = std::hash<const void*>()(IdentityPointer());
        uint64_t words[2];
        std::memcpy(words, _method, sizeof words);
        h ^= std::hash<uint64_t>()(words[0]) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
        h ^= std::hash<uint64_t>()(words[1]) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
        return h;
    }

    struct Hasher {
        size_t operator()(const Delegate& d) const { return d.Hash(); }
    };

private:
    using Invoker = R (*)(const Delegate&, A&&...);

    const void* IdentityPointer() const {
        if (_object.WasAssigned()) return _object.ControlIdentity();
        return _raw;
    }

    static R InvokeClosure(const Delegate& d, A&&... args) { return d._closure(std::forward<A>(args)...); }

    template <class C, class B, class M>
    static R InvokeObjectMember(const Delegate& d, A&&... args) {
        Object* o = d._object.GetIfPresent();
        if (!o) {
            if constexpr (std::is_void_v<R>) return;
            else return R{};
        }
        // Keep the receiver's memory for the duration of the call.
        auto keep = o->weak_from_this().lock();
        M B::*method;
        std::memcpy(&method, d._method, sizeof(method));
        return (static_cast<B*>(static_cast<C*>(o))->*method)(std::forward<A>(args)...);
    }

    template <class C, class B, class M>
    static R InvokeRawMember(const Delegate& d, A&&... args) {
        // The owner lives inside (or beside) the receiver, so holding the token would not keep the
        // receiver's memory anyway: checking that it is still there is what protects the call.
        if (d._owned && d._owner.expired()) {
            if constexpr (std::is_void_v<R>) return;
            else return R{};
        }
        M B::*method;
        std::memcpy(&method, d._method, sizeof(method));
        return (static_cast<B*>(static_cast<C*>(const_cast<void*>(d._raw)))->*method)(std::forward<A>(args)...);
    }

    std::function<R(A...)> _closure;
    Ref<Object> _object;
    const void* _raw = nullptr;
    std::weak_ptr<const void> _owner; // plain receivers bound with an owner
    bool _owned = false;
    alignas(8) unsigned char _method[16] = {};
    Invoker _invoke = nullptr;
};

} // namespace Eng

#include "engine/core/Event.h"
