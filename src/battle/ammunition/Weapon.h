#pragma once
#include "src/battle/ammunition/Ballistic.h"
#include "src/battle/ammunition/WeaponTypes.h"
#include "src/battle/entity_system/EntityBehaviour.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Delegate.h"
#include "engine/render/ParticleSystem.h"

#include <cstdint>

namespace MorvaGames::Velk43::Ammunition {

// Every gun of the battle, the player's and the enemy's: a small state machine run from the
// entity loop. Each state change is published on the bus and raised on OnChangeState.
class Weapon : public EntitySystem::EntityBehaviour {
public:
    int32_t weaponId = 0;
    // The state the weapon starts in, unless the subclass sets one when it wakes.
    WeaponState weaponState = WeaponState::Unavailable;
    WeaponStat weaponStat;
    WeaponDirection weaponDirection = WeaponDirection::Right;
    Eng::Ref<Eng::AudioClip> AcUsing;
    Eng::Ref<Eng::AudioClip> AcReload;
    Eng::Ref<Eng::AudioSource> audioSource;
    // Seconds left of the current pause between shots (the first pause lasts this initial value).
    float IntervalAttackTime = 0.0f;
    // Seconds left of the cooldown.
    float CurrentCoolDown = 0.0f;
    // Raised with the new state; handlers may change the state again from inside.
    Eng::Event<WeaponState> OnChangeState;

    WeaponState State() const { return weaponState; }
    float CoolDown() const { return CurrentCoolDown; }
    float MaxCoolDown() const { return weaponStat.timeCoolDown; }

    // Try to fire.
    virtual void Using() = 0;
    // Advance the reload.
    virtual void Cooldown() = 0;
    virtual bool IsCoolDown() = 0;
    // Become destroyed.
    virtual void Destroyed() = 0;

    // Nothing when `state` is the current one. Otherwise: publish WeaponStatePayload, store the
    // state, raise OnChangeState, and stop the audio source when the new state is Destroyed.
    void ChangeState(WeaponState state);
    void SetState(WeaponState state);
    void SetDirection(WeaponDirection direction) { weaponDirection = direction; }

protected:
    // Plays a clip once on the weapon's audio source (nothing without either).
    void PlayOnce(const Eng::Ref<Eng::AudioClip>& clip);
};

// A weapon that fires projectiles from a magazine.
class Gun : public Weapon {
public:
    Eng::Ref<Ballistic> ballistic;          // the projectile template
    Eng::Ref<Eng::Transform> fireTransform; // muzzle: pose of new projectiles
    int32_t amountBulletMax = 35;
    Eng::Ref<Eng::ParticleSystem> usingEffect; // optional muzzle flash
    int32_t AmountBullet = 0;                  // bullets left in the magazine
    Eng::Ref<Ballistic> currentBallistic;      // the last projectile fired

    int32_t CurrentAmountBullet() const { return AmountBullet; }
    int32_t AmountBulletMax() const { return amountBulletMax; }
    Eng::Transform* FireTransform() const { return fireTransform.get(); }

    // Spawns a projectile, goes to Using, plays the shot sound and the muzzle effect.
    virtual void Fire();
    // Takes a projectile from the pool, puts it at the muzzle's pose and activates it.
    virtual void SpawnBallistic();

protected:
    // The magazine step after a shot (the Using frame): one bullet less, then the pause
    // between shots or, when the magazine is empty, the reload.
    void AfterShot();
    // The pause between shots.
    void IntervalStep();
};

} // namespace MorvaGames::Velk43::Ammunition
