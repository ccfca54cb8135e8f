#pragma once
#include "src/battle/ammunition/Weapon.h"

#include <vector>

namespace MorvaGames::Velk43::Ammunition {

// A decoy: a weapon without a projectile that plays its firing effects, shakes the camera and
// invites counter-fire. Its Using() tests only its cooldown, whatever the state.
class FakeMortar : public Weapon {
public:
    Eng::Ref<Eng::Transform> firingPoint;
    std::vector<Eng::Ref<Eng::ParticleSystem>> fireEffect;

    void OnUpdate() override;
    void Using() override;
    void Cooldown() override;
    bool IsCoolDown() override { return CurrentCoolDown > 0.0f; }
    void Destroyed() override { ChangeState(WeaponState::Destroyed); }

protected:
    void Start() override;
};

} // namespace MorvaGames::Velk43::Ammunition
