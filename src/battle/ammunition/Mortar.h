#pragma once
#include "src/battle/ammunition/Weapon.h"

#include <vector>

namespace MorvaGames::Velk43::Ammunition {

// An artillery piece: one shell per shot on a ballistic arc whose launch speed and barrel
// angle decide the range; it also carries the aiming maths of the gunners and the range label.
class Mortar : public Gun, public IRotateController {
public:
    float initialVelocity = 50.0f;            // launch speed, world units per second
    Eng::Ref<Eng::Transform> mortarBarrel;    // local rotation about z = the barrel angle
    std::vector<Eng::Ref<Eng::ParticleSystem>> firingParticles;
    float gravity = 9.81f;                    // aiming maths only; the flight uses the physics'
    bool isPowerShot = true;                  // shake the camera when firing
    float fireDelay = 0.0f;                   // seconds from the order to the launch
    bool isWaitingToFire = false;
    float fireDelayTimer = 0.0f;

    void OnUpdate() override;
    void Using() override;
    void Cooldown() override;
    bool IsCoolDown() override { return weaponState == WeaponState::Reloading; }
    void Destroyed() override { ChangeState(WeaponState::Destroyed); }
    // Launches a shell along the barrel (nothing once Destroyed).
    void Fire() override;
    // Turns the barrel, except while a shot is under way (Using, IntervalUsing).
    void Rotate(float angle) override;

    // The barrel angle in degrees (the barrel's local rotation about z).
    float BarrelAngle() const;
    // initialVelocity^2 * sin(2 * barrel angle) / gravity.
    float CalculateRange() const;
    // The low-arc barrel angle that reaches a target `horizontalDistance` away at height
    // `targetY`, clamped to [minAngle, maxAngle]; maxAngle when the target is out of reach, and
    // also when the distance is zero (the formula would divide by it) or the result is not a
    // finite number.
    float CalculateFiringAngle(float horizontalDistance, float targetY, float minAngle, float maxAngle) const;

protected:
    void Awake() override;
};

} // namespace MorvaGames::Velk43::Ammunition
