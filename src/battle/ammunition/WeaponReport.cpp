/*
 * Turns a weapon's change to Destroyed into a bus message that carries the item id of its side.
 */
#include "src/battle/ammunition/WeaponReport.h"

#include "src/battle/ammunition/WeaponPayloads.h"
#include "src/core/message/MorvaPipe.h"

namespace MorvaGames::Velk43::Ammunition {

void WeaponReport::Awake() {
    if (auto* w = weapon.get())
        w->OnChangeState += Eng::Event<WeaponState>::Handler::Bind(this, &WeaponReport::OnWeaponStateChanged);
}

void WeaponReport::OnWeaponStateChanged(WeaponState state) {
    if (state != WeaponState::Destroyed) return;
    // Both enums are flattened to a plain integer, so the flag sent beside it tells the receiver
    // which enum the number belongs to.
    const int32_t id = isEnemyWeapon ? static_cast<int32_t>(idEnemyInventoryItem) : static_cast<int32_t>(idInventoryItem);
    MorvaMessage::MorvaPipe::Publish(ShotDownPayload{id, isEnemyWeapon});
}

} // namespace MorvaGames::Velk43::Ammunition
