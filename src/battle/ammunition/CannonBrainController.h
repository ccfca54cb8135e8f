#pragma once
#include "src/battle/ammunition/Mortar.h"
#include "src/battle/ammunition/WeaponController.h"
#include "src/battle/ammunition/WeaponPayloads.h"
#include "src/battle/entity_system/EntityBehaviour.h"

#include "engine/math/Vec.h"

#include <cstdint>
#include <string>
#include <vector>

namespace MorvaGames::Velk43::Ammunition {

// The gunner of one mortar: answers an enemy's shot by firing back at the shooter, after a
// preparation time, every time its own gun is ready, until the shooter is destroyed. Artillery
// calls also fire its gun at a position through it.
class CannonBrainController : public EntitySystem::EntityBehaviour {
public:
    Eng::Ref<WeaponController> weapon; // the gun: its Weapon and its RotateController limits
    Eng::Ref<Ammunition::Mortar> mortar; // the same gun's mortar: fire point, aiming, shot
    std::vector<std::string> enemyTags; // tags of the shooters this brain answers
    float ratioHeadShot = 0.0f;         // share of exact shots
    float timePrepare = 0.0f;           // seconds between taking a target and the first shot back
    float missRange = 1.0f;             // largest random error of an inexact shot's distance

    // The state of the gun's Weapon; Destroyed when the gun is gone.
    WeaponState State() const;
    // The gun's remaining cooldown (0 without a gun).
    float CurrentCoolDown() const;
    // A target is held.
    bool IsTargeting() const { return _isTargeting; }
    // The shot being answered.
    const WeaponFirePayload& CurrentTarget() const { return _currentTarget; }
    // Shots aimed so far by either entry.
    int32_t ShotCounter() const { return _shotCounter; }

    // Counter-battery entry: takes the shooter as target when it bears one of enemyTags (a held
    // target is replaced; the preparation time starts only when none was held).
    void WeaponFire(WeaponFirePayload data);
    // Artillery-call entry: aims at `position` and fires once now.
    void WeaponFire(Eng::Vec2 position);
    // Aims at the shooter of `data` and fires once.
    void Firing(WeaponFirePayload data);

    // Counts the preparation down, then fires whenever the gun is Ready; frees itself once the
    // target is Destroyed.
    void OnUpdate() override;

protected:
    // Announces the brain (CannonBrainSpawnPayload).
    void Start() override;

private:
    // One shot: counts it, adds the miss when it is not exact, aims the barrel and fires.
    void AimAndFire(Eng::Vec2 target, float targetY);
    Weapon* GunWeapon() const;

    WeaponFirePayload _currentTarget;
    bool _isTargeting = false;
    int32_t _shotCounter = 0;
    float _timePrepare = 0.0f;
};

} // namespace MorvaGames::Velk43::Ammunition
