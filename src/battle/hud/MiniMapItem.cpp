/*
 * Reports one gun to the mini-map by message, with one icon at the start and another when the gun
 * is destroyed. Both payloads should name the same target transform, since the renderer finds the
 * icon to replace by that transform's instance id.
 */
#include "src/battle/hud/MiniMapItem.h"

#include "src/core/message/MorvaPipe.h"

namespace MorvaGames::Velk21::IngameUICommon {

using Velk43::Ammunition::Weapon;
using Velk43::Ammunition::WeaponState;

void MiniMapItem::Start() {
    MorvaMessage::MorvaPipe::Publish(miniMapRegisterAlive);
    Velk43::Ammunition::WeaponController* controller = weaponController.get();
    if (Weapon* weapon = controller ? controller->Weapon() : nullptr) {
        weapon->OnChangeState += Eng::Event<WeaponState>::Handler::Bind(this, &MiniMapItem::OnWeaponStateChanged);
        // Remembered so that OnDestroy detaches from this very gun without asking the controller,
        // which may be gone by then.
        _attached = weapon;
    }
}

void MiniMapItem::OnDestroy() {
    if (Weapon* weapon = _attached.get())
        weapon->OnChangeState -= Eng::Event<WeaponState>::Handler::Bind(this, &MiniMapItem::OnWeaponStateChanged);
    _attached = nullptr;
}

void MiniMapItem::OnWeaponStateChanged(WeaponState state) {
    if (state == WeaponState::Destroyed) MorvaMessage::MorvaPipe::Publish(miniMapRegisterDead);
}

} // namespace MorvaGames::Velk21::IngameUICommon
