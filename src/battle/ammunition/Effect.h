#pragma once
#include "src/battle/entity_system/EntityBehaviour.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/ParticleSystem.h"

#include <cstdint>
#include <unordered_map>

namespace MorvaGames::Velk43::Ammunition {

// Not read by any rule.
enum class EffectType : int32_t { Neutral = 0, Positive = 1, Negative = 2 };
enum class EffectState : int32_t { None = 0, StartEffect = 1, OnEffect = 2, EndEffect = 3 };

struct EffectStat {
    float timeLife = 0.0f; // seconds in OnEffect
    float interval = 0.0f; // not read
};

struct DamageStat {
    int32_t damage = 0;
};

struct ExplodeStat {
    DamageStat damageStat;
    float shockForce = 0.0f;
};

// What lands where a projectile hits: pooled, run from the entity loop, going StartEffect ->
// OnEffect (for timeLife seconds of frames) -> EndEffect.
class Effect : public EntitySystem::EntityBehaviour {
public:
    uint32_t layerMask = 0;
    EffectType effectType = EffectType::Neutral;
    EffectStat effectStat;
    Ammunition::EffectState EffectState = Ammunition::EffectState::None;
    float time = 0.0f; // seconds spent in OnEffect

    // Started by whoever takes the effect from the pool.
    virtual void StartEffect() = 0;
    virtual void OnEffect() = 0;
    virtual void EndEffect() = 0;

    static bool IsLayerInLayerMask(int layer, uint32_t mask);
};

// An effect that acts on one scene object.
class TargetEffect : public Effect {
public:
    Eng::Ref<Eng::GameObject> target;
    void SetTarget(Eng::GameObject* value) { target = value; }
};

// Hurts its target once, when it starts, and plays a particle; after timeLife it returns to
// the pool and leaves its parent.
class DamageEffect : public TargetEffect {
public:
    DamageStat damageStat;
    Eng::Ref<Eng::ParticleSystem> effectParticle;

    void SetDamageStat(int32_t damage) { damageStat.damage = damage; }
    void DeActive();

    void OnUpdate() override;
    void StartEffect() override;
    void OnEffect() override;
    void EndEffect() override;
};

// An effect over an area around `centralPoint`.
class WideAreaEffect : public Effect {
public:
    float radiusEffect = 0.0f;
    Eng::Ref<Eng::Transform> centralPoint; // the own transform when unset
    std::unordered_map<int32_t, Eng::Ref<Eng::GameObject>> Targets;

    void ClearTarget() { Targets.clear(); }
    void AddTarget(Eng::GameObject* target);
    void RemoveTarget(Eng::GameObject* target);

protected:
    Eng::Vec3 CentralPosition() const;
};

// ShakeIntensity comes with the camera (Strong by default here).
} // namespace MorvaGames::Velk43::Ammunition
