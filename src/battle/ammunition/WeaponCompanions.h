#pragma once
#include "src/battle/ammunition/Weapon.h"
#include "src/battle/ammunition/WeaponController.h"
#include "src/game_data/records/GameEnums.h"

#include "engine/core/Component.h"

#include <vector>

namespace MorvaGames::Velk43::Ammunition {

// Reports the weapon's destruction (ShotDownPayload) with the item of its side.
class WeaponReport : public Eng::Behaviour {
public:
    Eng::Ref<Ammunition::Weapon> weapon;
    bool isEnemyWeapon = false;
    IDInventoryItem idInventoryItem = IDInventoryItem::None;                // the player's weapon
    IDEnemyInventoryItem idEnemyInventoryItem = IDEnemyInventoryItem::None; // the enemy's

    void OnWeaponStateChanged(WeaponState state);

protected:
    // Attaches to the weapon's OnChangeState; it never detaches (it dies with its weapon).
    void Awake() override;
};

// Reports each firing of the weapon (WeaponFirePayload) for counter-fire.
class WeaponUsingAlert : public Eng::Behaviour {
public:
    Eng::Ref<Ammunition::Weapon> weapon;
    Eng::Ref<Eng::Transform> firePoint;

    void OnWeaponStateChanged(WeaponState state);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Eng::Ref<Ammunition::Weapon> _attached;
};

// Lists the weapons of a scene; no behaviour of its own.
class WeaponsManager : public Eng::Behaviour {
public:
    std::vector<Eng::Ref<WeaponController>> weaponsSpawn;
    std::vector<Eng::Ref<WeaponController>> _weaponControllers;
};

// Marker components without behaviour.
class Artillery : public Eng::Behaviour {};
class WeaponDirectionController : public Eng::Behaviour {};

} // namespace MorvaGames::Velk43::Ammunition
