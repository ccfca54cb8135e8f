/*
 * Holds the shared parts of hit effects: a layer test, an effect that hurts one object, and the
 * target set and centre of area effects. A DamageEffect deals its damage inside StartEffect;
 * OnUpdate then only times its stay until timeLife is passed, when it is deactivated and
 * unparented.
 */
#include "src/battle/ammunition/Effect.h"

#include "src/battle/entity_system/LifeEntityController.h"

#include "engine/core/Engine.h"

namespace MorvaGames::Velk43::Ammunition {

bool Effect::IsLayerInLayerMask(int layer, uint32_t mask) {
    if (layer < 0 || layer > 31) return false;
    // Adding the layer's bit leaves the mask unchanged only if it was already set: mask 5 holds
    // layer 2 (5 | 4 = 5) but not layer 1 (5 | 2 = 7).
    return (mask | (1u << static_cast<unsigned>(layer))) == mask;
}

// ---- DamageEffect ------------------------------------------------------------------------

void DamageEffect::StartEffect() {
    EffectState = Ammunition::EffectState::StartEffect;
    time = 0.0f;
    OnEffect();
}

void DamageEffect::OnEffect() {
    if (auto* particle = effectParticle.get()) particle->Play();
    EffectState = Ammunition::EffectState::OnEffect;
    Eng::GameObject* victim = target.get();
    if (!victim) return;
    if (auto* life = victim->GetComponent<EntityLife::LifeEntityController>()) life->OnDamage(damageStat.damage);
}

void DamageEffect::OnUpdate() {
    if (EffectState != Ammunition::EffectState::OnEffect) return;
    // Tested before adding, so even a timeLife of 0 lasts through one update before a later one
    // ends the effect.
    if (time <= effectStat.timeLife)
        time += Eng::Time::deltaTime();
    else
        EndEffect();
}

void DamageEffect::EndEffect() {
    EffectState = Ammunition::EffectState::EndEffect;
    DeActive();
}

void DamageEffect::DeActive() {
    time = 0.0f;
    gameObject().SetActive(false);
    transform().SetParent(nullptr);
}

// ---- WideAreaEffect ----------------------------------------------------------------------

void WideAreaEffect::AddTarget(Eng::GameObject* value) {
    if (!value) return;
    Targets.try_emplace(value->GetInstanceID(), Eng::Ref<Eng::GameObject>(value));
}

void WideAreaEffect::RemoveTarget(Eng::GameObject* value) {
    if (!value) return;
    Targets.erase(value->GetInstanceID());
}

Eng::Vec3 WideAreaEffect::CentralPosition() const {
    if (auto* centre = centralPoint.get()) return centre->position();
    return transform().position();
}

} // namespace MorvaGames::Velk43::Ammunition
