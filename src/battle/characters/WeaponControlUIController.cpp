/*
 * Shows the ammunition and cooldown of one weapon and turns touches on the shot area into
 * ShotDataPayload messages. Initialize hooks the weapon's state event, and Clear or OnDestroy lets
 * go of it. Bullets are refreshed by that event, while OnUpdate polls the cooldown and the
 * destruction. _attached is the weapon that carries the handler, of whatever type; _weapon is the
 * same weapon only if it is a Gun.
 */
#include "src/battle/characters/WeaponControlUIController.h"

#include "src/battle/ammunition/AmmunitionPayloads.h"
#include "src/battle/characters/ArmyController.h"
#include "src/battle/characters/CharacterPayloads.h"
#include "src/core/message/MorvaPipe.h"

#include <string>

namespace MorvaGames::Ingame::GameCharacter {

namespace Ammo = Velk43::Ammunition;
using InputControl::PointerType;
using MorvaMessage::MorvaPipe;
using StateHandler = Eng::Delegate<void(Ammo::WeaponState)>;
using PointerHandler = Eng::Delegate<void(PointerType)>;

void WeaponControlUIController::Awake() {
    if (auto* area = pointerShot.get()) {
        area->OnPointer += PointerHandler::Bind(this, &WeaponControlUIController::OnShotJoystick);
        // Kept so that OnDestroy unhooks from this same area even if pointerShot is set to another
        // one later.
        _pointerHooked = area;
    }
}

void WeaponControlUIController::OnDestroy() {
    if (auto* area = _pointerHooked.get())
        area->OnPointer -= PointerHandler::Bind(this, &WeaponControlUIController::OnShotJoystick);
    Detach();
}

// Works on the remembered weapon and not on the controller's present one, which may differ by now.
// A second call finds _attached empty and does nothing.
void WeaponControlUIController::Detach() {
    if (auto* w = _attached.get()) w->OnChangeState -= StateHandler::Bind(this, &WeaponControlUIController::OnChangeStateGun);
    _attached = nullptr;
}

void WeaponControlUIController::Initialize(Ammo::WeaponController* weaponController) {
    // Without this, serving the same weapon twice would leave two handlers on it.
    Detach();
    if (!weaponController) return;
    _weaponController = weaponController;
    _destroyedReported = false;
    auto* w = weaponController->Weapon();
    // Null for a weapon that is not a Gun: its state events are then ignored and no count is
    // shown, but OnUpdate still follows its cooldown.
    _weapon = dynamic_cast<Ammo::Gun*>(w);
    if (w) {
        w->OnChangeState += StateHandler::Bind(this, &WeaponControlUIController::OnChangeStateGun);
        _attached = w;
    }
    ShowBullets();
    const bool cooling = w && w->IsCoolDown();
    if (auto* b = btnShot.get()) b->SetInteractable(!cooling);
    // For a weapon still cooling the gauges are left to OnUpdate, which knows how to fill them in
    // proportion.
    if (!cooling) FillGauges(0.0f);
}

void WeaponControlUIController::Clear() {
    Detach();
    _weaponController = nullptr;
    _weapon = nullptr;
    _destroyedReported = false;
}

void WeaponControlUIController::ShowBullets() {
    auto* gun = _weapon.get();
    auto* label = txtRemainingBullet.get();
    if (gun && label) label->SetText(std::to_string(gun->AmountBullet));
}

void WeaponControlUIController::FillGauges(float amount) {
    if (auto* img = imgCooldownWeapon.get()) img->SetFillAmount(amount);
    if (auto* img = imgCooldownWeaponSub.get()) img->SetFillAmount(amount);
}

void WeaponControlUIController::OnChangeStateGun(Ammo::WeaponState state) {
    if (!_weapon.get()) return;
    if (state != Ammo::WeaponState::Ready && state != Ammo::WeaponState::Using && state != Ammo::WeaponState::Reloading)
        return;
    ShowBullets();
    // OnUpdate writes the gauges only during a cooldown, so the last small fraction would stay
    // visible if Ready did not empty them.
    if (state == Ammo::WeaponState::Ready) FillGauges(0.0f);
}

void WeaponControlUIController::OnShotJoystick(PointerType pointerType) {
    // The message carries true for PointerDown and false for anything else, so a drag let through
    // would look like a release and end the shot being held.
    if (pointerType == PointerType::Drag) return;
    auto* controller = _weaponController.get();
    if (!controller) return; // no gun served yet: nothing to hold
    MorvaPipe::Publish(Ammo::ShotDataPayload{controller->GetInstanceID(), pointerType == PointerType::PointerDown});
}

void WeaponControlUIController::OnUpdate() {
    auto* controller = _weaponController.get();
    auto* w = controller ? controller->Weapon() : nullptr;
    if (!w) return;
    if (w->State() == Ammo::WeaponState::Destroyed && !_destroyedReported) {
        // Once: a control that kept announcing it would take the player's control away again
        // from every soldier picked afterwards.
        _destroyedReported = true;
        MorvaPipe::Publish(PickCharacterPayload{});
    }
    // Read again because handlers of the pick published above may have cleared this control or
    // given it another gun.
    controller = _weaponController.get();
    w = controller ? controller->Weapon() : nullptr;
    if (!w) return;
    const bool cooling = w->IsCoolDown();
    if (auto* b = btnShot.get()) b->SetInteractable(!cooling);
    if (cooling) {
        const float max = w->MaxCoolDown();
        // A CurrentCoolDown of 1.5 with a maximum of 2 fills 0.75 of the gauge; a maximum of 0
        // gives an empty gauge and no division by zero.
        FillGauges(max > 0.0f ? w->CurrentCoolDown / max : 0.0f);
    }
}

} // namespace MorvaGames::Ingame::GameCharacter
