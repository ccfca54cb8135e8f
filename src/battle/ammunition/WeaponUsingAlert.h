#pragma once
#include "src/battle/ammunition/Weapon.h"

#include "engine/core/Component.h"

namespace MorvaGames::Velk43::Ammunition {

// Reports each firing of the weapon (WeaponFirePayload) for counter-fire.
class WeaponUsingAlert : public Eng::Behaviour {
public:
    Eng::Ref<Ammunition::Weapon> weapon;
    Eng::Ref<Eng::Transform> firePoint;

    // On Using: publishes WeaponFirePayload at the fire point (this object without one).
    void OnWeaponStateChanged(WeaponState state);

protected:
    // Attaches to the weapon's OnChangeState when it starts and detaches when destroyed.
    void Start() override;
    void OnDestroy() override;

private:
    Eng::Ref<Ammunition::Weapon> _attached;
};

} // namespace MorvaGames::Velk43::Ammunition
