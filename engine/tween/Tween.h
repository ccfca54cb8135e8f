#pragma once
// Tweens: values driven over time by an easing curve, in phase 8 of the frame.
//
// Timing (the contract the screens rely on):
// - A tween captures its start value when it is created and first advances in the next tween
//   phase: one created anywhere before phase 8 of a frame (Start, tasks, Update, or outside
//   Step) advances in that frame's phase 8 by the whole frame delta; one created during phase 8
//   (a completion callback, a resumed awaiter) or later in the frame first advances in the next
//   frame. A child of a Sequence instead captures its start value when the sequence reaches it.
// - Tweens advance on scaled time (Time::deltaTime), in creation order, whatever the active
//   flag of their target. Several tweens on one property all run; the one updated last wins.
// - A tween completes in the phase 8 where its time reaches delay + duration (a zero duration
//   completes in its first phase 8, never inside the call that made it). On completion it sets
//   the exact end value, then runs OnUpdate, OnComplete, OnKill and resumes its awaiters, in that
//   order. Completions therefore follow creation order too.
// - A tween is tied to its target objects (the Transform of a move, the `target` of the generic
//   To, anything added with SetLink): once one of them is destroyed the tween is killed at its
//   next update, without touching the target.
// - Kill resumes awaiters at once; awaiting a killed tween completes normally (it never throws).
//   A failure in a getter, setter or callback is logged; a failing getter or setter kills the
//   tween.
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"
#include "engine/tasks/Task.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenFunction.h"
#include "engine/tween/detail/TweenMemory.h"

#include <array>
#include <concepts>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

namespace Eng {

class Engine;
class Tweener;
class Sequence;

namespace detail {

// The shared state behind a Tweener handle. Subclasses supply the start capture and the value
// at a given elapsed time; extension code normally goes through Tween::To instead.
class TweenCore {
public:
    TweenCore();
    virtual ~TweenCore();
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    // Moves the tween's clock (delay included) to `time` and applies the value there;
    // completes the tween when the clock reaches delay + duration.
    void GotoTime(double time);
    void Advance(double dt) { GotoTime(_time + dt); }
    void Complete();
    void Kill(bool complete);

    void SetDuration(float seconds);
    void SetDelay(float seconds);
    void SetEase(Ease ease) { _ease = ease; }
    void AddLink(Ref<Object> target);
    bool LinksAlive() const;
    bool IsLinkedTo(const Object& target) const;

    TweenFunction<void()> onUpdate;
    TweenFunction<void()> onComplete;
    TweenFunction<void()> onKill;

    bool active() const { return _active; }
    bool completed() const { return _completed; }
    float duration() const { return _duration; }
    float delay() const { return _delay; }
    double time() const { return _time; }
    // Seconds past the delay, at most the duration.
    double elapsed() const;
    // Delay plus duration: where the clock completes the tween.
    double span() const { return static_cast<double>(_delay) + _duration; }
    Ease ease() const { return _ease; }
    const std::shared_ptr<TaskState<void>>& doneState() const { return _done; }

    // Captures the start value now (the factories call it at creation).
    void StartNow();
    bool startedOnce() const { return _started; }

    // Owned by a sequence: the manager no longer drives it, the start is captured again when
    // the sequence reaches it.
    bool owned() const { return _owned; }
    void TakeOwnership() {
        _owned = true;
        _started = false;
    }

    // Drops the tween without callbacks or resuming awaiters (engine teardown).
    void Abandon();

protected:
    // Captures the start value. Not called while a link is dead.
    virtual void Startup() {}
    // Sets the value `elapsed` seconds past the delay (0..duration).
    virtual void Apply(double elapsed) = 0;
    // Runs when the tween stops, before its callbacks (a sequence kills its children here).
    virtual void OnFinished(bool /*completed*/) {}
    // The eased progress at `elapsed`: exactly 0 at the start and 1 at the end.
    float Progress(double elapsed) const;
    bool busy() const { return _busy; }

private:
    void Finish(bool completed);
    bool StepTo(double elapsed);

    std::shared_ptr<TaskState<void>> _done;
    // The targets the tween is tied to: nearly always one or two, kept in place.
    std::array<Ref<Object>, 2> _links;
    uint8_t _linkCount = 0;
    std::vector<Ref<Object>> _moreLinks;
    double _time = 0;
    float _duration = 0;
    float _delay = 0;
    Ease _ease = Ease::Unset;
    bool _active = true;
    bool _completed = false;
    bool _started = false;
    bool _owned = false;
    bool _busy = false;
    bool _completeRequested = false;
    bool _startFailed = false;
    bool _failed = false;
};

// Registers a new tween with the current engine's manager.
void RegisterTween(std::shared_ptr<TweenCore> tween);
void RunTweenCallback(const TweenFunction<void()>& fn, const char* what);

} // namespace detail

// Interpolation of a tweened value type: `k` is the eased progress (it may leave [0, 1] for the
// Back and Elastic curves). Add an overload in namespace Eng to tween another value type.
inline float TweenLerp(float a, float b, float k) { return a + (b - a) * k; }
inline Vec2 TweenLerp(Vec2 a, Vec2 b, float k) { return Vec2::LerpUnclamped(a, b, k); }
inline Vec3 TweenLerp(Vec3 a, Vec3 b, float k) { return Vec3::LerpUnclamped(a, b, k); }
inline Color TweenLerp(const Color& a, const Color& b, float k) { return Color::LerpUnclamped(a, b, k); }
inline Quat TweenLerp(const Quat& a, const Quat& b, float k) { return Quat::SlerpUnclamped(a, b, k); }
// Counts from a to b, rounding to the nearest integer (an exact half to the even one).
int64_t TweenLerp(int64_t a, int64_t b, float k);

template <class T>
concept Tweenable = std::copyable<T> && requires(const T& a, float k) {
    { TweenLerp(a, a, k) } -> std::convertible_to<T>;
};

namespace detail {
// A value read and written through a getter and a setter.
template <class T>
class ValueTween final : public TweenCore {
public:
    ValueTween(TweenFunction<T()> getter, TweenFunction<void(T)> setter, T end)
        : _getter(std::move(getter)), _setter(std::move(setter)), _end(std::move(end)) {}

protected:
    void Startup() override {
        if (_getter) _start = _getter();
    }
    void Apply(double elapsed) override {
        const float k = Progress(elapsed);
        if (!_setter) return;
        if (k == 1.0f) _setter(_end);
        else if (k == 0.0f) _setter(_start);
        else _setter(static_cast<T>(TweenLerp(_start, _end, k)));
    }

private:
    TweenFunction<T()> _getter;
    TweenFunction<void(T)> _setter;
    T _start{};
    T _end;
};
} // namespace detail

// Handle to a tween (shared state; copies refer to the same tween). A default-constructed
// handle refers to nothing: it is inactive and awaiting it completes at once. Configure a tween
// (ease, delay, callbacks) right after creating it; the setters return the handle for chaining.
class Tweener {
public:
    Tweener() = default;
    explicit Tweener(std::shared_ptr<detail::TweenCore> core) : _core(std::move(core)) {}

    Tweener& SetEase(Ease ease);
    // Seconds to wait before moving (counted from its first update).
    Tweener& SetDelay(float seconds);
    // Also kills the tween once `target` is destroyed.
    Tweener& SetLink(Ref<Object> target);
    // Each callback replaces the previous one. OnUpdate runs after every change of the value;
    // OnComplete when the tween reaches its end (or Complete() is called); OnKill whenever the
    // tween stops, after OnComplete when it completed.
    Tweener& OnUpdate(TweenFunction<void()> fn);
    Tweener& OnComplete(TweenFunction<void()> fn);
    Tweener& OnKill(TweenFunction<void()> fn);

    // Jumps to the end value and completes now (callbacks and awaiters run inside the call).
    void Complete();
    // Stops now; with `complete`, jumps to the end and completes first. Awaiters resume.
    void Kill(bool complete = false);

    // True from creation until the tween completes or is killed.
    bool IsActive() const { return _core && _core->active(); }
    // Tweens cannot be paused, so a tween plays while it is active.
    bool IsPlaying() const { return IsActive(); }
    bool IsComplete() const { return _core && _core->completed(); }
    bool IsValid() const { return _core != nullptr; }

    float Duration() const { return _core ? _core->duration() : 0.0f; }
    float Delay() const { return _core ? _core->delay() : 0.0f; }
    // Seconds moved past the delay.
    float Elapsed() const { return _core ? static_cast<float>(_core->elapsed()) : 0.0f; }

    // Completes when the tween completes or is killed; never fails.
    Task<void> AsTask() const;
    Task<void>::Awaiter operator co_await() const noexcept {
        return Task<void>::Awaiter{_core ? _core->doneState() : nullptr};
    }

    const std::shared_ptr<detail::TweenCore>& core() const { return _core; }
    bool operator==(const Tweener& o) const { return _core == o._core; }

protected:
    std::shared_ptr<detail::TweenCore> _core;
};

// Several tweens, intervals and callbacks on one timeline. Children are driven by the sequence
// (the manager leaves them alone); each captures its start value when the sequence reaches it,
// so consecutive moves of one transform chain. At each update the items run in the order of
// their start time (ties: the order they were added); a later-starting child wins a shared
// property. Build a sequence before its first update: adding to a started sequence, or adding a
// tween that already advanced, ended or belongs to a sequence, is refused with a warning.
// A child's delay and duration are read when it is added, so configure it first. The ease of a
// sequence (Linear by default) warps its whole timeline; killing it kills the children that
// still run, and completing it runs the rest of its timeline at once.
class Sequence : public Tweener {
public:
    Sequence() = default;
    // A new empty sequence in the current engine. An empty one completes in its first update.
    static Sequence Create();

    // At the end of the timeline.
    Sequence& Append(Tweener tween);
    // At the start of the item added last (with Append, Join or Insert).
    Sequence& Join(Tweener tween);
    // At `atTime` seconds from the start of the sequence.
    Sequence& Insert(float atTime, Tweener tween);
    // Lengthens the timeline by `seconds`.
    Sequence& AppendInterval(float seconds);
    // Runs `fn` when the timeline reaches its end at the time of the call / `atTime`.
    Sequence& AppendCallback(TweenFunction<void()> fn);
    Sequence& InsertCallback(float atTime, TweenFunction<void()> fn);

    Sequence& SetEase(Ease ease) { return Chain(Tweener::SetEase(ease)); }
    Sequence& SetDelay(float seconds) { return Chain(Tweener::SetDelay(seconds)); }
    Sequence& SetLink(Ref<Object> target) { return Chain(Tweener::SetLink(std::move(target))); }
    Sequence& OnUpdate(TweenFunction<void()> fn) { return Chain(Tweener::OnUpdate(std::move(fn))); }
    Sequence& OnComplete(TweenFunction<void()> fn) { return Chain(Tweener::OnComplete(std::move(fn))); }
    Sequence& OnKill(TweenFunction<void()> fn) { return Chain(Tweener::OnKill(std::move(fn))); }

private:
    explicit Sequence(std::shared_ptr<detail::TweenCore> core) : Tweener(std::move(core)) {}
    Sequence& Chain(Tweener&) { return *this; }
};

// The tweens of one engine (Engine::Service<TweenManager>()); it hooks itself into the frame's
// tween phase the first time it is used.
class TweenManager {
public:
    TweenManager() = default;
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    static TweenManager& Of(Engine& engine);
    // The manager of Engine::Current().
    static TweenManager& Current();

    void Add(std::shared_ptr<detail::TweenCore> tween);
    // The tween phase: advances every tween that existed when it began, in creation order.
    void Update(float deltaTime);

    // Kills every running tween (not the children of sequences on their own); returns how many.
    int KillAll(bool complete = false);
    // Kills the running tweens tied to `target`; returns how many.
    int KillTweensOf(const Object& target, bool complete = false);
    // Tweens the manager drives that are still active.
    int ActiveCount() const;

private:
    // The tweens a kill walks (a copy, as kills run callbacks that may add tweens), in a kept buffer.
    std::vector<std::shared_ptr<detail::TweenCore>> TakeSnapshot();
    void GiveBackSnapshot(std::vector<std::shared_ptr<detail::TweenCore>>&& snapshot);

    std::vector<std::shared_ptr<detail::TweenCore>> _tweens;
    std::vector<std::shared_ptr<detail::TweenCore>> _snapshot;
    bool _hooked = false;
};

// Factories. Each creates the tween in the current engine, captures the start value and
// returns its handle.
namespace Tween {

template <class T>
using Getter = std::type_identity_t<TweenFunction<T()>>;
template <class T>
using Setter = std::type_identity_t<TweenFunction<void(T)>>;

// A plain value (float, Vec2, Vec3, Color, Quat, or any type with a TweenLerp overload).
// The getter and setter must stay valid for the tween's life; prefer the overload with a
// target when they touch an engine object.
template <Tweenable T>
Tweener To(Getter<T> getter, Setter<T> setter, T endValue, float duration) {
    auto core = detail::MakeRecycled<detail::ValueTween<T>>(std::move(getter), std::move(setter), std::move(endValue));
    core->SetDuration(duration);
    core->StartNow();
    detail::RegisterTween(core);
    return Tweener(core);
}

// The extension point for component tweens (fades, colours, sizes): the tween is tied to
// `target`'s life, and getter and setter are only called while it is alive. For example:
//   Ref<CanvasGroup> g(group);
//   return Tween::To(g, [g] { return g->alpha(); }, [g](float a) { g->SetAlpha(a); }, to, duration);
template <Tweenable T>
Tweener To(Ref<Object> target, Getter<T> getter, Setter<T> setter, T endValue, float duration) {
    auto core = detail::MakeRecycled<detail::ValueTween<T>>(std::move(getter), std::move(setter), std::move(endValue));
    core->SetDuration(duration);
    core->AddLink(std::move(target));
    core->StartNow();
    detail::RegisterTween(core);
    return Tweener(core);
}

// A number counter: counts from the getter's value to `endValue`, rounding.
Tweener ToInt64(Getter<int64_t> getter, Setter<int64_t> setter, int64_t endValue, float duration);
Tweener ToInt64(Ref<Object> target, Getter<int64_t> getter, Setter<int64_t> setter, int64_t endValue,
                float duration);

// Kills the running tweens tied to `target` / all running tweens; returns how many.
int Kill(const Object& target, bool complete = false);
int KillAll(bool complete = false);

} // namespace Tween

} // namespace Eng
