/*
 * Runs tweens from creation to their end. TweenManager hooks into the engine's frame and advances
 * the top-level tweens; TweenCore::GotoTime turns the new time into a start, a value and
 * callbacks, and Finish ends the tween and completes its task. A sequence is itself a tween, whose
 * Apply drives its children, so the manager skips tweens that are owned. Tweener and Sequence are
 * thin handles on a shared core and do nothing when empty. Exceptions from starts, updates and
 * callbacks are logged here and don't reach the frame loop.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Eng {
namespace {

// Frame deltas are 32-bit floats summed in double: a clock this close to an end counts as there,
// so that ten steps of 0.1 s finish a one-second tween.
constexpr double kTimeEpsilon = 1e-5;

// Negative, NaN and infinite values become 0, so the length of a tween stays finite.
float SanitizeSeconds(float seconds) { return (seconds > 0.0f && std::isfinite(seconds)) ? seconds : 0.0f; }

} // namespace

// ---- TweenLerp -----------------------------------------------------------------------------

int64_t TweenLerp(int64_t a, int64_t b, float k) {
    // The ends skip the arithmetic: where long double is no wider than double, large values would
    // lose their low digits on the way through it.
    if (k == 0.0f) return a;
    if (k == 1.0f) return b;
    const long double v = static_cast<long double>(a) +
                          (static_cast<long double>(b) - static_cast<long double>(a)) * static_cast<long double>(k);
    // Only a k that is not finite gets here: minus infinity gives a, while plus infinity and NaN
    // give b.
    if (!std::isfinite(v)) return k < 0.5f ? a : b;
    long double r = std::floor(v);
    const long double frac = v - r;
    // Rounds halves to the even neighbour: 2.5 becomes 2, 3.5 becomes 4 and -2.5 becomes -2.
    if (frac > 0.5L || (frac == 0.5L && std::fmod(r, 2.0L) != 0.0L)) r += 1.0L;
    constexpr long double kMax = static_cast<long double>(std::numeric_limits<int64_t>::max());
    constexpr long double kMin = static_cast<long double>(std::numeric_limits<int64_t>::min());
    // An overshooting curve can leave the range of int64_t, and converting such a value is
    // undefined. The test includes equality because kMax may itself have been rounded up to 2^63.
    if (r >= kMax) return std::numeric_limits<int64_t>::max();
    if (r <= kMin) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(r);
}

namespace detail {

// An exception is logged under the name in what and goes no further, so the caller can carry on
// with its own bookkeeping.
void RunTweenCallback(const TweenFunction<void()>& fn, const char* what) {
    if (!fn) return;
    try {
        fn();
    } catch (...) {
        Log::Exception(std::current_exception(), what);
    }
}

void RegisterTween(std::shared_ptr<TweenCore> tween) { TweenManager::Current().Add(std::move(tween)); }

// ---- TweenCore -----------------------------------------------------------------------------

TweenCore::TweenCore() : _done(MakeRecycled<TaskState<void>>()) {}
TweenCore::~TweenCore() = default;

void TweenCore::SetDuration(float seconds) { _duration = SanitizeSeconds(seconds); }
void TweenCore::SetDelay(float seconds) { _delay = SanitizeSeconds(seconds); }

void TweenCore::AddLink(Ref<Object> target) {
    // An unassigned Ref is no link. Kept, it would count as dead and end the tween.
    if (!target.WasAssigned()) return;
    // The first links fit in the fixed array; only further ones go to the vector.
    if (_linkCount < _links.size()) _links[_linkCount++] = std::move(target);
    else _moreLinks.push_back(std::move(target));
}

// One dead link is enough to end the tween. With no links at all it counts as alive.
bool TweenCore::LinksAlive() const {
    for (uint8_t i = 0; i < _linkCount; ++i)
        if (!_links[i]) return false;
    for (auto& link : _moreLinks)
        if (!link) return false;
    return true;
}

bool TweenCore::IsLinkedTo(const Object& target) const {
    // Compares control blocks, so a link can be matched without reaching through it to the object.
    const void* identity = target.controlBlock().get();
    for (uint8_t i = 0; i < _linkCount; ++i)
        if (_links[i].ControlIdentity() == identity) return true;
    for (auto& link : _moreLinks)
        if (link.ControlIdentity() == identity) return true;
    return false;
}

// Time without the delay: with a delay of 1, a duration of 2 and the clock at 2.5 this is 1.5.
double TweenCore::elapsed() const { return std::clamp(_time - _delay, 0.0, static_cast<double>(_duration)); }

float TweenCore::Progress(double elapsedSeconds) const {
    // A zero duration counts as finished, which also avoids the division below. The result at the
    // end is exactly 1.0f, so a tween can compare against it to write its exact end value.
    if (_duration <= 0.0f || elapsedSeconds >= _duration) return 1.0f;
    if (elapsedSeconds <= 0.0) return 0.0f;
    return EaseValue(_ease, static_cast<float>(elapsedSeconds / _duration));
}

void TweenCore::StartNow() {
    // Leaving early is harmless for a tween that has not started: GotoTime checks the links again
    // and runs Startup when it is due.
    if (_started || !LinksAlive()) return;
    try {
        Startup();
        _started = true;
    } catch (...) {
        // A tween that cannot read its start value never moves; it is killed at its first update.
        Log::Exception(std::current_exception(), "Tween start");
        _startFailed = true;
    }
}

namespace {
// Clears the flag on every way out of the scope, so a tween cannot stay marked as busy.
struct BusyScope {
    bool& flag;
    explicit BusyScope(bool& f) : flag(f) { flag = true; }
    ~BusyScope() { flag = false; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
};
} // namespace

// Applies the value at `elapsedSeconds` and runs OnUpdate; false when the tween stopped meanwhile.
bool TweenCore::StepTo(double elapsedSeconds) {
    try {
        Apply(elapsedSeconds);
    } catch (...) {
        Log::Exception(std::current_exception(), "Tween update");
        _failed = true;
        return false;
    }
    // Apply can run a user's setter, which may have killed this tween; OnUpdate must not run after
    // that.
    if (!_active) return false;
    RunTweenCallback(onUpdate, "Tween OnUpdate");
    return _active;
}

// Moves the clock to an absolute time, the delay included. A call from inside one of this tween's
// own callbacks is ignored, as the outer call is still at work.
void TweenCore::GotoTime(double time) {
    if (!_active || _busy) return;
    if (_startFailed || !LinksAlive()) {
        Finish(false);
        return;
    }
    // The clock never runs back. A sequence with an overshooting ease can ask a child for an
    // earlier time, and the child then holds its place.
    _time = std::max(time, _time);
    // During the delay not even Startup runs, so a tween not yet started reads its start value
    // when the delay is over. A requested completion skips the wait.
    if (_time + kTimeEpsilon < _delay && !_completeRequested) return;
    bool finished = false;
    {
        BusyScope scope(_busy);
        if (!_started) {
            try {
                Startup();
                _started = true;
            } catch (...) {
                Log::Exception(std::current_exception(), "Tween start");
                _failed = true;
            }
        }
        if (!_failed) {
            // With a span of 1 a clock at 0.999995 already counts as finished, and is then raised
            // to 1 so that later readings agree.
            finished = _completeRequested || _time + kTimeEpsilon >= span();
            if (finished) _time = std::max(_time, span());
            bool running = StepTo(finished ? _duration : _time - _delay);
            // Complete() called from a callback of this very update.
            if (running && !finished && _completeRequested) {
                finished = true;
                _time = std::max(_time, span());
                running = StepTo(_duration);
            }
            // A tween stopped by its own callback has been finished already or has failed, so it
            // must not complete.
            if (!running) finished = false;
        }
    }
    // Finish runs after the busy scope has closed, with _active cleared before any callback, so
    // calls back into this tween return at once.
    _completeRequested = false;
    if (_failed) Finish(false);
    else if (finished) Finish(true);
}

void TweenCore::Complete() {
    if (!_active) return;
    // From inside a callback only the request is noted; the GotoTime that is running sees it and
    // takes the last step.
    if (_busy) {
        _completeRequested = true;
        return;
    }
    _completeRequested = true;
    GotoTime(span());
    _completeRequested = false;
}

void TweenCore::Kill(bool complete) {
    if (!_active) return;
    if (complete) {
        Complete();
        // While busy, Complete has only left its request. Finishing here would drop that last step
        // and OnComplete.
        if (!_active || _busy) return;
    }
    Finish(false);
}

void TweenCore::Finish(bool completed) {
    if (!_active) return;
    // Cleared first, so a Kill or Complete from the callbacks below finds the tween ended and the
    // end is handled once.
    _active = false;
    _completed = completed;
    _completeRequested = false;
    OnFinished(completed);
    // Keep ourselves alive while the callbacks run (one may drop the last handle).
    auto done = _done;
    // The functions are moved to locals, which stay valid while they run even if the core goes
    // away, and release what they captured on return.
    auto onCompleteFn = std::move(onComplete);
    auto onKillFn = std::move(onKill);
    onUpdate = nullptr;
    onComplete = nullptr;
    onKill = nullptr;
    // OnComplete comes before OnKill, which runs for both outcomes. The task is completed last and
    // also after a kill, so an awaiting coroutine goes on in either case.
    if (completed) RunTweenCallback(onCompleteFn, "Tween OnComplete");
    RunTweenCallback(onKillFn, "Tween OnKill");
    done->SetValue();
}

// Ends the tween without running a callback or completing its task.
void TweenCore::Abandon() {
    _active = false;
    onUpdate = nullptr;
    onComplete = nullptr;
    onKill = nullptr;
    // The awaiting coroutines are never resumed, like the scheduler's entries at teardown.
    _done->continuations.clear();
}

// ---- Sequence ------------------------------------------------------------------------------

class SequenceCore final : public TweenCore {
public:
    // An entry of the timeline, holding either a tween or a callback. Only callbacks use fired; a
    // tween keeps track of its own end.
    struct Item {
        double at = 0;
        std::shared_ptr<TweenCore> tween;
        TweenFunction<void()> callback;
        bool fired = false;
    };

    bool CanAdd(const char* what) const {
        if (!active() || startedOnce()) {
            Log::Warning(std::string("Sequence.") + what + ": the sequence has already started or ended");
            return false;
        }
        return true;
    }

    void AddTween(double at, const Tweener& handle, const char* what) {
        if (!CanAdd(what)) return;
        const auto& t = handle.core();
        // The clock of a child must still stand at zero, because from now on the sequence sets it
        // relative to the insertion time.
        if (!t || t.get() == this || !t->active() || t->owned() || t->time() > 0) {
            Log::Warning(std::string("Sequence.") + what +
                         ": the tween is empty, has already advanced or ended, or belongs to a sequence");
            return;
        }
        // Marks the child so that the manager stops advancing it; otherwise its clock would be
        // driven from two sides.
        t->TakeOwnership();
        at = std::max(0.0, at);
        _items.push_back({at, t, nullptr, false});
        // Only tweens set this, so a Join after a callback or an interval still lines up with the
        // last tween.
        _lastInsert = at;
        Extend(at + t->span());
    }

    void AddCallback(double at, TweenFunction<void()> fn, const char* what) {
        if (!CanAdd(what)) return;
        at = std::max(0.0, at);
        _items.push_back({at, nullptr, std::move(fn), false});
        Extend(at);
    }

    // Adds no item, only length: with the end at 1, an interval of 0.5 makes the next Append start
    // at 1.5.
    void AddInterval(double seconds) {
        if (!CanAdd("AppendInterval")) return;
        Extend(static_cast<double>(duration()) + std::max(0.0, seconds));
    }

    double end() const { return duration(); }

protected:
    void Startup() override {
        // By start time, ties in the order they were added: an insertion sort, which needs no
        // buffer (std::stable_sort allocates one) and suits a timeline's few items.
        const auto earlier = [](const Item& a, const Item& b) { return a.at < b.at; };
        for (auto it = _items.begin(); it != _items.end(); ++it)
            std::rotate(std::upper_bound(_items.begin(), it, *it, earlier), it, it + 1);
    }

    void Apply(double elapsedSeconds) override {
        const double length = duration();
        double t = elapsedSeconds;
        if (length > 0 && elapsedSeconds < length) {
            // Here Unset means Linear, not OutQuad, so that children run at their own speed by
            // default.
            const Ease e = ease() == Ease::Unset ? Ease::Linear : ease();
            t = length * static_cast<double>(EaseValue(e, static_cast<float>(elapsedSeconds / length)));
        } else {
            t = length;
        }
        for (size_t i = 0; i < _items.size(); ++i) {
            // A callback or a child can kill the sequence; the items after it are then left alone.
            if (!active()) return;
            Item& item = _items[i];
            // The tolerance lets an item start in the frame that reaches it, despite rounding in
            // the summed deltas.
            if (t + kTimeEpsilon < item.at) continue;
            if (item.callback) {
                if (item.fired) continue;
                item.fired = true;
                auto fn = item.callback;
                RunTweenCallback(fn, "Sequence callback");
                continue;
            }
            auto child = item.tween;
            if (!child->active()) continue;
            const double local = t - item.at;
            // A long step brings earlier children to their end before later ones move: with two
            // one-second tweens in a row and t = 1.5, the first gets 1 and the second 0.5. Within
            // the tolerance the exact span is passed, so a child ends in the same step.
            child->GotoTime(local + kTimeEpsilon >= child->span() ? child->span() : local);
        }
    }

    void OnFinished(bool completed) override {
        // On completion Apply has already taken the children to their ends; only a stopped
        // sequence has to stop them, and it does so without completing them.
        if (completed) return;
        // Nothing can be added to a stopped sequence, so the items stay as they are meanwhile.
        for (size_t i = 0; i < _items.size(); ++i)
            if (auto child = _items[i].tween) child->Kill(false);
    }

private:
    void Extend(double to) {
        // Only lengthens: an item inserted inside the timeline leaves the end where it is.
        if (to > duration()) SetDuration(static_cast<float>(to));
    }

    std::vector<Item, RecyclingAllocator<Item>> _items;
    double _lastInsert = 0;

public:
    double lastInsert() const { return _lastInsert; }
};

} // namespace detail

// ---- Tweener -------------------------------------------------------------------------------

Tweener& Tweener::SetEase(Ease ease) {
    if (_core) _core->SetEase(ease);
    return *this;
}
Tweener& Tweener::SetDelay(float seconds) {
    if (_core) _core->SetDelay(seconds);
    return *this;
}
// Adds a link and keeps the earlier ones; the death of any linked object ends the tween.
Tweener& Tweener::SetLink(Ref<Object> target) {
    if (_core) _core->AddLink(std::move(target));
    return *this;
}
// Each of these setters replaces the callback set before it.
Tweener& Tweener::OnUpdate(TweenFunction<void()> fn) {
    if (_core) _core->onUpdate = std::move(fn);
    return *this;
}
Tweener& Tweener::OnComplete(TweenFunction<void()> fn) {
    if (_core) _core->onComplete = std::move(fn);
    return *this;
}
Tweener& Tweener::OnKill(TweenFunction<void()> fn) {
    if (_core) _core->onKill = std::move(fn);
    return *this;
}
void Tweener::Complete() {
    // The copy keeps the core alive, since a callback may clear this very handle.
    if (auto keep = _core) keep->Complete();
}
void Tweener::Kill(bool complete) {
    if (auto keep = _core) keep->Kill(complete);
}
Task<void> Tweener::AsTask() const {
    // An empty handle gives a task that has already finished, so awaiting it does not hang.
    if (!_core) return Task<void>::FromResult();
    return Task<void>(_core->doneState());
}

// ---- Sequence handle -----------------------------------------------------------------------

namespace {
detail::SequenceCore* AsSequence(const std::shared_ptr<detail::TweenCore>& core) {
    // The unchecked cast relies on a Sequence handle holding a SequenceCore, as Create sets it up.
    return static_cast<detail::SequenceCore*>(core.get());
}
} // namespace

Sequence Sequence::Create() {
    auto core = detail::MakeRecycled<detail::SequenceCore>();
    detail::RegisterTween(core);
    return Sequence(core);
}

Sequence& Sequence::Append(Tweener tween) {
    if (_core) AsSequence(_core)->AddTween(AsSequence(_core)->end(), tween, "Append");
    return *this;
}
Sequence& Sequence::Join(Tweener tween) {
    // Before any tween has been added the last insertion is 0, so the first Join starts at the
    // beginning.
    if (_core) AsSequence(_core)->AddTween(AsSequence(_core)->lastInsert(), tween, "Join");
    return *this;
}
Sequence& Sequence::Insert(float atTime, Tweener tween) {
    if (_core) AsSequence(_core)->AddTween(atTime, tween, "Insert");
    return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
    if (_core) AsSequence(_core)->AddInterval(seconds);
    return *this;
}
Sequence& Sequence::AppendCallback(TweenFunction<void()> fn) {
    if (_core) AsSequence(_core)->AddCallback(AsSequence(_core)->end(), std::move(fn), "AppendCallback");
    return *this;
}
Sequence& Sequence::InsertCallback(float atTime, TweenFunction<void()> fn) {
    if (_core) AsSequence(_core)->AddCallback(atTime, std::move(fn), "InsertCallback");
    return *this;
}

// ---- TweenManager --------------------------------------------------------------------------

TweenManager::~TweenManager() {
    // The list is moved out first, so whatever is torn down by Abandon finds no tweens in the
    // manager.
    auto tweens = std::move(_tweens);
    for (auto& t : tweens) t->Abandon();
}

TweenManager& TweenManager::Of(Engine& engine) {
    auto& manager = engine.Service<TweenManager>();
    if (!manager._hooked) {
        manager._hooked = true;
        // An earlier hook is kept and runs first. The new one holds the manager by reference, so
        // the manager must outlive it.
        auto previous = std::move(engine.hooks().tweens);
        engine.hooks().tweens = [&manager, previous = std::move(previous)](float dt) {
            if (previous) previous(dt);
            manager.Update(dt);
        };
    }
    return manager;
}

TweenManager& TweenManager::Current() { return Of(Engine::Current()); }

void TweenManager::Add(std::shared_ptr<detail::TweenCore> tween) {
    if (tween) _tweens.push_back(std::move(tween));
}

void TweenManager::Update(float deltaTime) {
    // A negative or NaN delta counts as zero.
    const double dt = std::max(0.0f, deltaTime);
    // Tweens added during this phase (by callbacks or resumed awaiters) wait for the next one.
    const size_t count = _tweens.size();
    for (size_t i = 0; i < count; ++i) {
        // A copy taken by index, because callbacks can add tweens and so move the vector's
        // storage, and the tween must outlive its own update.
        std::shared_ptr<detail::TweenCore> t = _tweens[i];
        if (!t->active() || t->owned()) continue;
        t->Advance(dt);
    }
    // Tweens that have joined a sequence leave the list too; the sequence's items keep them alive.
    std::erase_if(_tweens, [](const std::shared_ptr<detail::TweenCore>& t) { return !t->active() || t->owned(); });
}

std::vector<std::shared_ptr<detail::TweenCore>> TweenManager::TakeSnapshot() {
    // A kill run from inside another finds the kept buffer taken and makes its own.
    auto snapshot = std::move(_snapshot);
    _snapshot.clear();
    snapshot.assign(_tweens.begin(), _tweens.end());
    return snapshot;
}

void TweenManager::GiveBackSnapshot(std::vector<std::shared_ptr<detail::TweenCore>>&& snapshot) {
    // Clearing drops the references, so the kept buffer does not hold ended tweens alive. When
    // nested kills both return one, the larger buffer stays.
    snapshot.clear();
    if (snapshot.capacity() > _snapshot.capacity()) _snapshot = std::move(snapshot);
}

int TweenManager::KillAll(bool complete) {
    auto tweens = TakeSnapshot();
    int n = 0;
    for (auto& t : tweens) {
        // Checked at its turn: a callback of an earlier kill may have ended this tween, which is
        // then not counted.
        if (!t->active() || t->owned()) continue;
        t->Kill(complete);
        ++n;
    }
    GiveBackSnapshot(std::move(tweens));
    return n;
}

int TweenManager::KillTweensOf(const Object& target, bool complete) {
    auto tweens = TakeSnapshot();
    int n = 0;
    for (auto& t : tweens) {
        // A tween inside a sequence is skipped even when it is linked to the target; it stops
        // along with its sequence.
        if (!t->active() || t->owned() || !t->IsLinkedTo(target)) continue;
        t->Kill(complete);
        ++n;
    }
    GiveBackSnapshot(std::move(tweens));
    return n;
}

int TweenManager::ActiveCount() const {
    int n = 0;
    // Ended tweens stay in the list until the next update removes them, so they are filtered out
    // here.
    for (auto& t : _tweens)
        if (t->active() && !t->owned()) ++n;
    return n;
}

// ---- Factories -----------------------------------------------------------------------------

namespace Tween {

Tweener ToInt64(Getter<int64_t> getter, Setter<int64_t> setter, int64_t endValue, float duration) {
    return To<int64_t>(std::move(getter), std::move(setter), endValue, duration);
}

Tweener ToInt64(Ref<Object> target, Getter<int64_t> getter, Setter<int64_t> setter, int64_t endValue,
                float duration) {
    return To<int64_t>(std::move(target), std::move(getter), std::move(setter), endValue, duration);
}

// Both act on the current engine's manager and return how many top-level tweens they asked to
// stop.
int Kill(const Object& target, bool complete) { return TweenManager::Current().KillTweensOf(target, complete); }
int KillAll(bool complete) { return TweenManager::Current().KillAll(complete); }

} // namespace Tween

} // namespace Eng
