#pragma once
#include "src/battle/ammunition/Weapon.h"

namespace MorvaGames::Velk43::Ammunition {

// Small arms: a magazine of bullets fired one after another with a pause between shots, and
// a reload when the magazine is empty.
class MachineGun : public Gun {
public:
    void OnUpdate() override;
    // Fires only when Ready.
    void Using() override;
    void Cooldown() override;
    bool IsCoolDown() override { return weaponState == WeaponState::Reloading; }
    void Destroyed() override { ChangeState(WeaponState::Destroyed); }

protected:
    void Awake() override;
};

} // namespace MorvaGames::Velk43::Ammunition
