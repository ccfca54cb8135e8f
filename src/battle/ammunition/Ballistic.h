#pragma once
#include "src/battle/ammunition/Effect.h"
#include "src/battle/entity_system/EntityBehaviour.h"

#include "engine/core/Delegate.h"
#include "engine/physics2d/Physics2D.h"

#include <cstdint>

namespace MorvaGames::Velk43::Ammunition {

struct BallisticStat {
    float moveSpeed = 0.0f; // world units per second of self-driven flight
    float damage = 0.0f;    // not read: damage comes from the effects
};

// Moving is never set.
enum class BallisticState : int32_t { Ready = 0, Moving = 1, Destroyed = 2 };

// What a weapon fires. Enabled (taken from the pool) it joins the loop and reads Ready;
// disabled (back in the pool) it reads Destroyed.
class Ballistic : public EntitySystem::EntityBehaviour {
public:
    uint32_t layerMask = 0;     // the layers whose colliders it reacts to
    Eng::Ref<Effect> effectUsing; // what it starts where it lands
    BallisticStat ballisticStat;
    Eng::Event<BallisticState> OnStateChanged;

    BallisticState State() const { return _state; }
    void ChangeEffectUsing(Effect* effect);

    // Drives the flight each fixed step.
    virtual void Moving() = 0;

    // True when `mask` contains `layer` (mask | 1 << layer == mask); false outside 0..31.
    static bool IsLayerInLayerMask(int layer, uint32_t mask);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    BallisticState _state = BallisticState::Ready;
};

// A bullet or shell: it either drives its own straight flight or flies on the velocity its
// weapon gave it, and on its first contact with a collider of `layerMask` starts its effect
// and returns to the pool. Unused, it expires after `lifeTime`.
class Bullet : public Ballistic {
public:
    Eng::Ref<Eng::Rigidbody2D> rgb2DBullet;
    bool isMoveBySelf = false;
    float lifeTime = 0.6f;

    float LifeTimeCounter() const { return _lifeTimeCounter; }

    void OnUpdate() override;
    void OnFixedUpdate() override { Moving(); }
    void Moving() override;

    void OnTriggerEnter2D(Eng::Collider2D& other) override;
    void OnCollisionEnter2D(const Eng::Collision2D& collision) override;
    // The contact handling of both hooks.
    virtual void OnHit(Eng::Collider2D& other);

protected:
    void OnDisable() override;

private:
    float _lifeTimeCounter = 0.0f;
};

// Thrown on enabling by a force set by its `forceAngular` child; explodes after `timeToExplode`
// into its area effect. With any other effect it goes out without a blast.
class Grenade : public Ballistic {
public:
    Eng::Ref<Eng::Rigidbody2D> rgb2DBullet;
    float timeToExplode = 5.0f;
    Eng::Ref<Eng::Transform> forceAngular; // sets the throw and the blast point

    float Timer() const { return _timer; }

    void OnUpdate() override;
    void Moving() override {}

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float _timer = 0.0f;
};

} // namespace MorvaGames::Velk43::Ammunition
