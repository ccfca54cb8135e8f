#pragma once
// The callables a tween keeps (getters, setters and callbacks). Unlike std::function, which puts
// every capture that is not trivially copyable on the heap (a lambda holding a Ref, say), a
// TweenFunction stores captures of up to kInlineBytes in place, so making a tween with the usual
// `[view = Ref<X>(this)]` callback allocates nothing; larger captures go to the heap.
// Any callable converts to it, a std::function included.
#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace Eng {

namespace detail {
template <class Fn>
inline constexpr bool kIsStdFunction = false;
template <class Sig>
inline constexpr bool kIsStdFunction<std::function<Sig>> = true;
} // namespace detail

template <class Sig>
class TweenFunction;

template <class R, class... A>
class TweenFunction<R(A...)> {
public:
    // Captures up to this size (and the alignment of max_align_t) are stored in place.
    static constexpr std::size_t kInlineBytes = 48;

    TweenFunction() noexcept = default;
    TweenFunction(std::nullptr_t) noexcept {}

    template <class F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, TweenFunction> &&
                 !std::is_same_v<std::remove_cvref_t<F>, std::nullptr_t> && std::is_invocable_r_v<R, std::decay_t<F>&, A...>)
    TweenFunction(F&& f) {
        using Fn = std::decay_t<F>;
        if constexpr (std::is_pointer_v<Fn> || std::is_member_pointer_v<Fn> || detail::kIsStdFunction<Fn>) {
            if (f == nullptr) return; // an empty std::function or a null function pointer
        }
        Emplace<Fn>(std::forward<F>(f));
    }

    TweenFunction(const TweenFunction& o) {
        if (o._ops) o._ops->copy(_storage, o._storage);
        _ops = o._ops;
    }
    TweenFunction(TweenFunction&& o) noexcept {
        if (o._ops) o._ops->move(_storage, o._storage);
        _ops = o._ops;
        o._ops = nullptr;
    }
    TweenFunction& operator=(const TweenFunction& o) {
        if (this != &o) {
            TweenFunction copy(o);
            *this = std::move(copy);
        }
        return *this;
    }
    TweenFunction& operator=(TweenFunction&& o) noexcept {
        if (this != &o) {
            Reset();
            if (o._ops) o._ops->move(_storage, o._storage);
            _ops = o._ops;
            o._ops = nullptr;
        }
        return *this;
    }
    TweenFunction& operator=(std::nullptr_t) noexcept {
        Reset();
        return *this;
    }
    ~TweenFunction() { Reset(); }

    explicit operator bool() const noexcept { return _ops != nullptr; }

    // Calls the stored callable; an empty one throws std::bad_function_call.
    R operator()(A... args) const {
        if (!_ops) throw std::bad_function_call();
        return _ops->call(const_cast<std::byte*>(_storage), std::forward<A>(args)...);
    }

private:
    struct Ops {
        R (*call)(void* self, A&&... args);
        void (*copy)(void* to, const void* from);
        void (*move)(void* to, void* from) noexcept; // leaves `from` destroyed
        void (*destroy)(void* self) noexcept;
    };

    template <class Fn>
    static constexpr bool kInline = sizeof(Fn) <= kInlineBytes && alignof(Fn) <= alignof(std::max_align_t) &&
                                    std::is_nothrow_move_constructible_v<Fn>;

    template <class Fn>
    struct InPlace {
        static Fn& Get(void* self) { return *std::launder(static_cast<Fn*>(self)); }
        static R Call(void* self, A&&... args) { return std::invoke(Get(self), std::forward<A>(args)...); }
        static void Copy(void* to, const void* from) { ::new (to) Fn(Get(const_cast<void*>(from))); }
        static void Move(void* to, void* from) noexcept {
            ::new (to) Fn(std::move(Get(from)));
            Get(from).~Fn();
        }
        static void Destroy(void* self) noexcept { Get(self).~Fn(); }
        static constexpr Ops kOps{&Call, &Copy, &Move, &Destroy};
    };

    template <class Fn>
    struct OnHeap {
        static Fn*& Get(void* self) { return *std::launder(static_cast<Fn**>(self)); }
        static R Call(void* self, A&&... args) { return std::invoke(*Get(self), std::forward<A>(args)...); }
        static void Copy(void* to, const void* from) { ::new (to) Fn*(new Fn(*Get(const_cast<void*>(from)))); }
        static void Move(void* to, void* from) noexcept { ::new (to) Fn*(Get(from)); }
        static void Destroy(void* self) noexcept { delete Get(self); }
        static constexpr Ops kOps{&Call, &Copy, &Move, &Destroy};
    };

    template <class Fn, class F>
    void Emplace(F&& f) {
        if constexpr (kInline<Fn>) {
            ::new (static_cast<void*>(_storage)) Fn(std::forward<F>(f));
            _ops = &InPlace<Fn>::kOps;
        } else {
            ::new (static_cast<void*>(_storage)) Fn*(new Fn(std::forward<F>(f)));
            _ops = &OnHeap<Fn>::kOps;
        }
    }

    void Reset() noexcept {
        if (_ops) {
            const Ops* ops = _ops;
            _ops = nullptr;
            ops->destroy(_storage);
        }
    }

    alignas(std::max_align_t) std::byte _storage[kInlineBytes];
    const Ops* _ops = nullptr;
};

} // namespace Eng
