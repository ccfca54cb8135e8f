/*
 * Turns a drag into a barrel angle with the slider holding the value: the drag moves the slider,
 * and the rotator gets what the slider returns. A pick has to load the slider's limits from the
 * rotator first, because each drag step scales with them.
 */
#include "src/battle/ammunition/UIRotationBarrel.h"

#include "src/battle/ammunition/Mortar.h"
#include "src/core/message/DisposableExtensions.h"
#include "src/core/message/MorvaPipe.h"
#include "src/core/sound/SoundManager.h"

#include <cmath>

namespace MorvaGames::Velk43::Ammunition {

void UIRotationBarrel::Awake() {
    if (auto* panel = contentUI.get()) panel->SetActive(false);
    MorvaMessage::DisposableExtensions::DisposeOnDestroy(
        MorvaMessage::MorvaPipe::Subscriber<PickWeaponPayload>(this, &UIRotationBarrel::OnPickWeapon), *this);
    if (auto* drag = dragItem.get()) {
        drag->Subscribe(UIDragItem::DragCallback::Bind(this, &UIRotationBarrel::OnDragItem));
        // Remembered so that OnDestroy unsubscribes from this handle even if dragItem is changed
        // later.
        _subscribed = drag;
    }
}

void UIRotationBarrel::OnDestroy() {
    if (auto* drag = _subscribed.get()) drag->UnSubscribe(UIDragItem::DragCallback::Bind(this, &UIRotationBarrel::OnDragItem));
}

RotateController* UIRotationBarrel::Rotator() const {
    auto* controller = _weaponController.get();
    return controller ? controller->RotateController() : nullptr;
}

void UIRotationBarrel::OnPickWeapon(PickWeaponPayload payload) {
    auto* panel = contentUI.get();
    auto* picked = payload.Weapon.get();
    auto* controller = picked ? picked->GetComponent<WeaponController>() : nullptr;
    auto* rotator = controller ? controller->RotateController() : nullptr;
    if (!rotator) {
        if (panel) panel->SetActive(false);
        return;
    }
    // Stored before the destroyed check, so a wreck with a rotator still replaces the gun served
    // before.
    _weaponController = controller;
    auto* w = controller->Weapon();
    if (w && w->State() == WeaponState::Destroyed) {
        if (panel) panel->SetActive(false);
        return;
    }
    if (panel) panel->SetActive(true);
    if (auto* slider = sliderDrag.get()) {
        // Limits go in before the value, so the angle is set against this gun's range and not the
        // one left by the previous gun.
        slider->SetMinValue(rotator->minAngle);
        slider->SetMaxValue(rotator->maxAngle);
        slider->SetValue(rotator->CurrentAngle());
        // Baseline for the angle sound; otherwise the first drag would be compared with the
        // previous gun's angle.
        _previousSliderValue = slider->value();
    }
    ShowRange();
}

void UIRotationBarrel::OnDragItem(Eng::PointerEventData& eventData) {
    auto* rotator = Rotator();
    auto* slider = sliderDrag.get();
    if (!rotator || !slider) return;
    const float span = slider->maxValue() - slider->minValue();
    // With limits 45 and 85 the span is 40, so a 10 pixel drag at ratio 0.01 adds 4 degrees and
    // 100 pixels cover the whole range.
    slider->SetValue(slider->value() + ratio * (eventData.delta.y * span));
    rotator->Rotate(slider->value());
    ShowRange();
    // Compares with the angle at the last sound, not the last drag: at a threshold of 5, three
    // drags of 2 degrees stay silent at 2 and 4 and sound at 6.
    if (std::fabs(slider->value() - _previousSliderValue) >= changeThreshold) {
        PlaySoundEffect();
        _previousSliderValue = slider->value();
    }
}

void UIRotationBarrel::ShowRange() {
    auto* controller = _weaponController.get();
    auto* mortar = controller ? dynamic_cast<Mortar*>(controller->Weapon()) : nullptr;
    auto* label = txtRangeFire.get();
    if (!mortar || !label) return;
    // The fraction is dropped: a range of 24.5 units gives 122.5 and shows 122m.
    const auto metres = static_cast<long long>(std::trunc(mortar->CalculateRange() * ratioDistanceText));
    label->SetTextFormat(RangeFireFormat, metres);
}

void UIRotationBarrel::PlaySoundEffect() { ::SoundManager::PlayAudioSFX(sfxChangeAngle.get()); }

} // namespace MorvaGames::Velk43::Ammunition
