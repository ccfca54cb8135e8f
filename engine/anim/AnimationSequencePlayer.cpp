/*
 * Turns the authored steps into one tween Sequence and runs it. Play walks the steps with a time
 * cursor, taking each tween from MakeTween and, where a start value is set, a callback from
 * MakeFromSetter. Both find their targets through the helpers below, which give nullptr for a
 * destroyed or unsuitable target, and the step then has no effect on it. The completion hangs on
 * the sequence being killed, so a normal end, Kill, a new Play and destruction share one path.
 */
#include "engine/anim/AnimationSequencePlayer.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/UITweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace Eng {
namespace {

// The component of type T that a step's target names: the target itself, or the first T on
// the target object.
template <class T>
T* Resolve(const Ref<Object>& target) {
    Object* o = target.get();
    if (!o) return nullptr;
    // The named component itself comes first, so an object with several of type T can have a
    // particular one targeted. Only then is the first T on the object taken, including when the
    // target is a component of another type.
    if (auto* t = dynamic_cast<T*>(o)) return t;
    if (auto* go = dynamic_cast<GameObject*>(o)) return go->GetComponent<T>();
    if (auto* c = dynamic_cast<Component*>(o)) return c->gameObject().GetComponent<T>();
    return nullptr;
}

Transform* ResolveTransform(const Ref<Object>& target) {
    Object* o = target.get();
    if (!o) return nullptr;
    if (auto* t = dynamic_cast<Transform*>(o)) return t;
    if (auto* go = dynamic_cast<GameObject*>(o)) return &go->transform();
    if (auto* c = dynamic_cast<Component*>(o)) return &c->transform();
    return nullptr;
}

// dynamic_cast passes nullptr through, so a missing target and a plain Transform both end as
// nullptr.
RectTransform* ResolveRect(const Ref<Object>& target) { return dynamic_cast<RectTransform*>(ResolveTransform(target)); }

} // namespace

// A target that does not resolve leaves the switch and returns an empty Tweener, which Play must
// test before using it.
Tweener AnimationSequencePlayer::MakeTween(const Step& s) const {
    using P = Property;
    switch (s.property) {
    case P::CanvasGroupAlpha:
        if (auto* g = Resolve<CanvasGroup>(s.target)) return Tween::DOFade(*g, s.to.x, s.duration);
        break;
    case P::GraphicAlpha:
        if (auto* g = Resolve<Graphic>(s.target)) return Tween::DOFade(*g, s.to.x, s.duration);
        break;
    case P::GraphicColor:
        if (auto* g = Resolve<Graphic>(s.target)) return Tween::DOColor(*g, s.color, s.duration);
        break;
    case P::LocalMove:
        if (auto* t = ResolveTransform(s.target)) return Tween::DOLocalMove(*t, s.to, s.duration);
        break;
    case P::AnchorPos:
        if (auto* r = ResolveRect(s.target)) return Tween::DOAnchorPos(*r, {s.to.x, s.to.y}, s.duration);
        break;
    case P::LocalScale:
        if (auto* t = ResolveTransform(s.target)) return Tween::DOScale(*t, s.to, s.duration);
        break;
    case P::SizeDelta:
        if (auto* r = ResolveRect(s.target)) return Tween::DOSizeDelta(*r, {s.to.x, s.to.y}, s.duration);
        break;
    case P::LocalRotate:
        if (auto* t = ResolveTransform(s.target)) return Tween::DOLocalRotate(*t, s.to, s.duration);
        break;
    case P::FillAmount:
        if (auto* i = Resolve<Image>(s.target)) return Tween::DOFillAmount(*i, s.to.x, s.duration);
        break;
    }
    return {};
}

// The closure copies the fields it needs instead of pointing at the step, so `steps` may be edited
// while a play runs. The target is resolved when the callback runs, and one destroyed by then is
// passed over.
std::function<void()> AnimationSequencePlayer::MakeFromSetter(const Step& s) {
    const Ref<Object> target = s.target;
    const Vec3 from = s.from;
    const Color fromColor = s.fromColor;
    const Property property = s.property;
    return [target, from, fromColor, property] {
        using P = Property;
        switch (property) {
        case P::CanvasGroupAlpha:
            if (auto* g = Resolve<CanvasGroup>(target)) g->SetAlpha(from.x);
            break;
        case P::GraphicAlpha:
            if (auto* g = Resolve<Graphic>(target)) {
                // The colour is read at that moment, so that only its alpha changes.
                Color c = g->color();
                c.a = from.x;
                g->SetColor(c);
            }
            break;
        case P::GraphicColor:
            if (auto* g = Resolve<Graphic>(target)) g->SetColor(fromColor);
            break;
        case P::LocalMove:
            if (auto* t = ResolveTransform(target)) t->SetLocalPosition(from);
            break;
        case P::AnchorPos:
            if (auto* r = ResolveRect(target)) r->SetAnchoredPosition({from.x, from.y});
            break;
        case P::LocalScale:
            if (auto* t = ResolveTransform(target)) t->SetLocalScale(from);
            break;
        case P::SizeDelta:
            if (auto* r = ResolveRect(target)) r->SetSizeDelta({from.x, from.y});
            break;
        case P::LocalRotate:
            if (auto* t = ResolveTransform(target)) t->SetLocalEulerAngles(from);
            break;
        case P::FillAmount:
            if (auto* i = Resolve<Image>(target)) i->SetFillAmount(from.x);
            break;
        }
    };
}

void AnimationSequencePlayer::Play(std::function<void()> onComplete) {
    // The completion of the old play runs in here, before the new timeline is built.
    Kill();
    Sequence seq = Sequence::Create();
    double end = 0;       // the timeline so far
    double lastStart = 0; // where the step before started
    for (const Step& s : steps) {
        // Steps of 0.3 s, a joined 0.5 s and a plain third one start at 0, 0 and 0.5: the third
        // waits for the longest before it, not for the latest.
        const double start = s.join ? lastStart : end;
        switch (s.type) {
        case StepType::Interval:
            // A negative length counts as 0, and a short joined interval cannot pull the end back.
            end = std::max(end, start + std::max(0.0f, s.duration));
            break;
        case StepType::Callback: {
            // The event is copied now: the play keeps what the step held when it began.
            auto event = std::make_shared<Event<>>(s.onCall);
            seq.InsertCallback(static_cast<float>(start), [event] { event->Invoke(); });
            break;
        }
        case StepType::Tween: {
            // Inserted ahead of the tween at the same time, so that the tween starts from this
            // value. The step's delay is not added, so the property is set before the delay has
            // passed.
            if (s.useFrom) seq.InsertCallback(static_cast<float>(start), MakeFromSetter(s));
            Tweener t = MakeTween(s);
            if (!t.IsValid()) break; // no target of that kind: the step is skipped
            t.SetEase(s.ease).SetDelay(s.delay);
            seq.Insert(static_cast<float>(start), t);
            end = std::max(end, start + t.core()->span());
            break;
        }
        }
        // Also updated for callbacks and skipped tweens, so a step joined to one of them starts
        // where it stood.
        lastStart = start;
    }
    // Intervals at the end lengthen the timeline too.
    if (end > 0) seq.InsertCallback(static_cast<float>(end), [] {});
    auto done = std::make_shared<std::function<void()>>(std::move(onComplete));
    seq.OnKill([done] {
        // Moved out and emptied before the call, so the completion cannot run a second time, even
        // if it stops or restarts the player.
        auto fn = std::move(*done);
        *done = nullptr;
        if (fn) fn();
    });
    seq.SetLink(Ref<Object>(this));
    _playing.value = seq;
}

Task<void> AnimationSequencePlayer::PlayAsync() {
    CompletionSource<void> source;
    // The result is set by the play's completion, so the task also finishes when the play is
    // killed or replaced.
    Play([source]() mutable { source.TrySetResult(); });
    return source.GetTask();
}

void AnimationSequencePlayer::Kill() {
    Sequence playing = _playing.value;
    // Cleared before the kill, because the completion runs inside it and may call Play; clearing
    // afterwards would drop that new sequence.
    _playing.value = Sequence();
    playing.Kill(false);
}

void AnimationSequencePlayer::Complete() {
    // Works on a copy, since the completion may start another play, which assigns _playing.
    Sequence playing = _playing.value;
    playing.Complete();
}

void AnimationSequencePlayer::OnDestroy() { Kill(); }

} // namespace Eng
