#pragma once
#include "src/battle/ammunition/Weapon.h"
#include "src/game_data/records/GameEnums.h"

#include "engine/core/Component.h"

namespace MorvaGames::Velk43::Ammunition {

// Reports the weapon's destruction (ShotDownPayload) with the item of its side.
class WeaponReport : public Eng::Behaviour {
public:
    Eng::Ref<Ammunition::Weapon> weapon;
    bool isEnemyWeapon = false;
    IDInventoryItem idInventoryItem = IDInventoryItem::None;                // the player's weapon
    IDEnemyInventoryItem idEnemyInventoryItem = IDEnemyInventoryItem::None; // the enemy's

    // On Destroyed: publishes ShotDownPayload with the enemy item for an enemy weapon, the
    // player's item otherwise.
    void OnWeaponStateChanged(WeaponState state);


protected:
    // Attaches to the weapon's OnChangeState; it never detaches (it dies with its weapon).
    void Awake() override;
};

} // namespace MorvaGames::Velk43::Ammunition
