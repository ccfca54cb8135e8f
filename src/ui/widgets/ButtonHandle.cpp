/*
 * Shrinks a button while it is pressed and restores it on release, and guards against rapid repeat
 * clicks. A count of held pointers makes only the first press and the last release act. The guard
 * has two parts: a per-button pause of image hits, and a time stamp shared by all handled buttons.
 * Both are lifted by detached tasks that work on handles rather than on this object.
 */
#include "src/ui/widgets/ButtonHandle.h"

#include "engine/core/Engine.h"
#include "engine/tasks/Scheduler.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace MorvaGames::Core::UINavigator {

using namespace Eng;

Transform& ButtonHandle::ScaledTransform() {
    if (useCustomTransform) return *customTransform; // throws when the transform is missing
    return transform();
}

bool ButtonHandle::ControlUsable() const {
    Selectable* s = selectableController.get();
    return s && s->IsInteractable() && s->enabled();
}

void ButtonHandle::CompleteScale() {
    Tweener running = _scaleTween.value;
    if (running.IsActive()) running.Complete();
}

void ButtonHandle::Awake() {
    try {
        // If the control is missing, the exception comes after the rest scale is recorded but
        // before the normal sprite is.
        defaultSize = ScaledTransform().localScale();
        Navigation nav = selectableController->navigation();
        nav.mode = Navigation::Mode::None;
        selectableController->SetNavigation(nav);
    } catch (const MissingObjectError&) {
        return; // a button without its parts keeps its defaults
    }
    if (Image* img = jumpImg.get()) normalColorEffect = img->sprite();
}

void ButtonHandle::OnPointerDown(PointerEventData&) {
    ++pointerDownCurrentlyActiveCount;
    if (pointerDownCurrentlyActiveCount != 1) return;
    if (!ControlUsable() || !isPlayScaleEffect) return;
    // A running tween is finished first, so that the rest scale is not read halfway. Pressing at
    // 0.95 during a release would otherwise record 0.95 as the rest scale, and the button would
    // shrink a little more with each quick press.
    CompleteScale();
    Transform& scaled = ScaledTransform();
    defaultSize = scaled.localScale();
    _scaleTween.value = Tween::DOScale(scaled, Vec3::Scale(defaultSize, scaleEnd), duration);
    _pressShown = true;
    if (Image* img = jumpImg.get()) img->SetSprite(touchColorEffect.get());
}

void ButtonHandle::OnPointerUp(PointerEventData&) {
    --pointerDownCurrentlyActiveCount;
    if (pointerDownCurrentlyActiveCount != 0) return;
    if (!ControlUsable()) return;
    if (isPlayScaleEffect) {
        CompleteScale();
        _scaleTween.value = Tween::DOScale(ScaledTransform(), defaultSize, duration);
        _pressShown = false;
        if (Image* img = jumpImg.get()) img->SetSprite(normalColorEffect.get());
    }
    if (!isPreventSpamClick) return;

    // Starts for accepted and blocked releases alike, as it comes before the time check.
    CooldownImage(selectableController, Ref<Image>(selectableController->image()), spamCooldownInMs).Forget();

    const float now = Time::time();
    // With the last accepted release at 10.0, one at 10.2 is blocked and one at 10.4 is accepted.
    // The block at 10.2 does not extend the window.
    if (now <= s_lastTimeStampTriggerAction + PREVENT_MULTIPLE_BUTTON_CLICK_COOLDOWN) {
        selectableController->SetInteractable(false);
        BlockForOneFrame(selectableController).Forget();
    } else {
        s_lastTimeStampTriggerAction = now;
    }
}

void ButtonHandle::OnDisable() {
    if (pointerDownCurrentlyActiveCount == 0) return;
    pointerDownCurrentlyActiveCount = 0;
    if (!_pressShown) return;
    _pressShown = false;
    Tweener running = _scaleTween.value;
    _scaleTween.value = Tweener();
    // The tween has to stop before the scale is written, or its next step would overwrite the rest
    // scale.
    running.Kill();
    try {
        ScaledTransform().SetLocalScale(defaultSize);
    } catch (const MissingObjectError&) {
    }
    if (Image* img = jumpImg.get()) img->SetSprite(normalColorEffect.get());
}

Task<void> ButtonHandle::CooldownImage(Ref<Selectable> control, Ref<Image> image, int32_t ms) {
    if (Image* img = image.get()) img->SetRaycastTarget(false);
    co_await Tasks::Delay(ms);
    // Either object may have been destroyed during the delay, so both handles are tested again.
    if (!control || !image) co_return;
    image->SetRaycastTarget(true);
}

Task<void> ButtonHandle::BlockForOneFrame(Ref<Selectable> control) {
    co_await Tasks::NextFrame();
    if (Selectable* s = control.get()) s->SetInteractable(true);
}

} // namespace MorvaGames::Core::UINavigator
