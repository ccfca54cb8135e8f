/*
 * Follows a gun's reload in two ways: state changes show or hide the bar's parent, and the update
 * sets the bar's width from the cooldown left.
 */
#include "src/battle/ammunition/WeaponUIController.h"

namespace MorvaGames::Velk43::Ammunition {

using StateHandler = Eng::Delegate<void(WeaponState)>;

void WeaponUIController::Awake() {
    if (auto* bar = cooldownBar.get()) {
        const Eng::Vec3 scale = bar->localScale();
        // The full width must be read before the collapse below, since OnUpdate scales from this
        // value and not from the current width.
        _originalCooldownBarScaleX = scale.x;
        bar->SetLocalScale({0.0f, scale.y, 0.0f});
    }
    if (auto* w = weapon.get()) {
        w->OnChangeState += StateHandler::Bind(this, &WeaponUIController::OnChangeState);
        _attached = w;
    }
}

void WeaponUIController::OnDestroy() {
    if (auto* w = _attached.get()) w->OnChangeState -= StateHandler::Bind(this, &WeaponUIController::OnChangeState);
}

void WeaponUIController::OnChangeState(WeaponState state) {
    if (auto* parent = cooldownBarParent.get()) parent->gameObject().SetActive(state == WeaponState::Reloading);
}

void WeaponUIController::OnUpdate() {
    auto* w = weapon.get();
    auto* bar = cooldownBar.get();
    if (!w || !bar || !w->IsCoolDown()) return;
    const float max = w->MaxCoolDown();
    const Eng::Vec3 scale = bar->localScale();
    // With a remembered width of 2 and 1.5 of 3 seconds left, x becomes 2 * 0.5 = 1; a maximum of
    // zero gives width 0 instead of a division by zero.
    bar->SetLocalScale({_originalCooldownBarScaleX * (max > 0.0f ? w->CurrentCoolDown / max : 0.0f), scale.y, scale.z});
}

} // namespace MorvaGames::Velk43::Ammunition
