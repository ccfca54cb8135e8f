/*
 * Turns a held fire control into repeated attack orders for one weapon. Bus messages raise and
 * drop a hold flag, and while it is up each update orders an attack as long as the inventory can
 * pay. The flag also falls when the weapon is destroyed, its controller is gone or the stock runs
 * short.
 */
#include "src/battle/control/AutoShotTriggerInput.h"

#include "src/core/message/DisposableExtensions.h"
#include "src/core/message/MorvaPipe.h"

namespace Velk21::GameBattleController {

namespace Ammo = MorvaGames::Velk43::Ammunition;
using MorvaMessage::DisposableExtensions;
using MorvaMessage::MorvaPipe;

void AutoShotTriggerInput::Inject(Eng::DI::IObjectResolver& resolver) {
    _inventory = resolver.Resolve<Ammo::GameBattleInventory>();
}

void AutoShotTriggerInput::Start() {
    DisposableExtensions::DisposeOnDestroy(
        MorvaPipe::Subscriber<Ammo::ShotDataPayload>(this, &AutoShotTriggerInput::OnShotDataReceive), *this);
    if (auto* controller = weaponController.get())
        if (auto* weapon = controller->Weapon()) {
            weapon->OnChangeState +=
                Eng::Delegate<void(Ammo::WeaponState)>::Bind(this, &AutoShotTriggerInput::OnWeaponStateChange);
            // Kept so that OnDestroy unsubscribes from the very weapon hooked here, even if the
            // controller is gone by then.
            _attached = weapon;
        }
}

void AutoShotTriggerInput::OnDestroy() {
    if (auto* weapon = _attached.get())
        weapon->OnChangeState -=
            Eng::Delegate<void(Ammo::WeaponState)>::Bind(this, &AutoShotTriggerInput::OnWeaponStateChange);
}

void AutoShotTriggerInput::OnShotDataReceive(Ammo::ShotDataPayload payload) {
    auto* controller = weaponController.get();
    // Messages for other weapons arrive on the same bus, so a foreign id must leave the hold as it
    // is.
    if (controller && payload.WeaponId == controller->GetInstanceID()) _isActive = payload.IsActive;
}

void AutoShotTriggerInput::OnWeaponStateChange(Ammo::WeaponState state) {
    if (state == Ammo::WeaponState::Destroyed) _isActive = false;
}

void AutoShotTriggerInput::OnUpdate() {
    if (!_isActive) return;
    auto* controller = weaponController.get();
    if (!controller) {
        _isActive = false;
        return;
    }
    // The quantity is negated because a shot takes stock: at 3 per shot the question is whether a
    // change of -3 is possible.
    if (_inventory &&
        _inventory->IsCanChangeQuantityItemInGame(controller->idCategory, controller->idItem, -controller->quantityPerShot))
        controller->OnAttackWeapon();
    else
        _isActive = false;
}

} // namespace Velk21::GameBattleController
