#pragma once
// The bus payloads a weapon sends or hears.
#include "src/battle/ammunition/Weapon.h"

#include "engine/core/Component.h"
#include "engine/math/Vec.h"

#include <cstdint>

namespace MorvaGames::Velk43::Ammunition {

// A gun was picked (its scene object), or nothing (empty).
struct PickWeaponPayload {
    Eng::Ref<Eng::GameObject> Weapon;
};

// Asks the gun whose `weaponId` this is to take the focus.
struct FocusWeaponPayload {
    int32_t WeaponId = 0;
};

// Sent on every state change of every weapon, before the weapon's own callback.
struct WeaponStatePayload {
    int32_t WeaponId = 0;
    Ammunition::WeaponState WeaponState = Ammunition::WeaponState::Unavailable;
};

// A weapon fired from `Position` (world x, y of its firing point); enemy gunners answer it.
struct WeaponFirePayload {
    Eng::Vec2 Position;
    Eng::Ref<Ammunition::Weapon> Weapon;
};

// Something was destroyed: an IDInventoryItem value on the player's side, an
// IDEnemyInventoryItem value on the enemy's; a fallen soldier reports 1000.
struct ShotDownPayload {
    int32_t IDInventory = 0;
    bool IsEnemyReport = false;
};

} // namespace MorvaGames::Velk43::Ammunition
