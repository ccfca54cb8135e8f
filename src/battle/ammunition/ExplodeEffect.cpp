#include "src/battle/ammunition/ExplodeEffect.h"

#include "src/core/message/MorvaPipe.h"
#include "src/core/pool/QuonPoolManager.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"

#include <vector>

namespace MorvaGames::Velk43::Ammunition {

// ---- ExplodeEffect -----------------------------------------------------------------------

Eng::Vec2 ExplodeEffect::ShockForce(Eng::Vec3 centre, Eng::Vec3 target, float shockForce) {
    const Eng::Vec3 n = (target - centre).normalized(); // zero below 1e-5
    return Eng::Vec2{(1.0f - n.x) * shockForce, (1.0f - n.y) * shockForce};
}

void ExplodeEffect::StartEffect() {
    MorvaMessage::MorvaPipe::Publish(
        CameraBehaviours::CameraShakePayload{0.0f, 0.0f, shakeIntensity, transform().position()});
    time = 0.0f;
    IsExploded = false;
    ClearTarget();
    EffectState = Ammunition::EffectState::StartEffect;
    OnEffect();
    if (auto* source = explodeSound.get())
        if (explodeSoundEffect) source->PlayOneShot(explodeSoundEffect);
}

void ExplodeEffect::OnEffect() {
    if (IsExploded) return;
    EffectState = Ammunition::EffectState::OnEffect;
    const Eng::Vec3 centre = CentralPosition();
    // Held as Refs: a hit may end a gun, a soldier or the whole battle before the next one. The
    // lists are the effect's own, reused by every blast of the pooled effect (taken out while in
    // use, so a blast set off from inside one gets lists of its own).
    std::vector<Eng::Collider2D*> found = std::move(_found);
    std::vector<Eng::Ref<Eng::Collider2D>> hits = std::move(_hits);
    hits.clear();
    Eng::Physics2D::OverlapCircleAll(Eng::Vec2{centre.x, centre.y}, radiusEffect, found, layerMask);
    for (Eng::Collider2D* c : found) hits.emplace_back(c);
    for (auto& hit : hits)
        if (auto* collider = hit.get()) HitCollider(*collider);
    hits.clear();
    found.clear();
    _hits = std::move(hits);
    _found = std::move(found);
    IsExploded = true;
}

void ExplodeEffect::HitCollider(Eng::Collider2D& collider) {
    Eng::GameObject& victim = collider.gameObject();
    if (TargetEffect* templateEffect = effectUsing.get()) {
        if (auto* damage = QuonPool::QuonPoolManager::Take<DamageEffect>(&templateEffect->gameObject(), true)) {
            damage->SetDamageStat(explodeStat.damageStat.damage);
            damage->SetTarget(&victim);
            damage->transform().SetParent(&collider.transform(), false);
            damage->transform().SetLocalPosition(Eng::Vec3{});
            damage->StartEffect(); // the damage is dealt now
        }
    }
    // The collider may have gone with its object's death.
    if (!collider.IsAlive()) return;
    if (auto* body = victim.GetComponent<Eng::Rigidbody2D>())
        body->AddForce(ShockForce(CentralPosition(), collider.transform().position(), explodeStat.shockForce));
}

void ExplodeEffect::OnUpdate() {
    if (EffectState != Ammunition::EffectState::OnEffect) return;
    if (time <= effectStat.timeLife)
        time += Eng::Time::deltaTime();
    else
        EndEffect();
}

void ExplodeEffect::EndEffect() {
    time = 0.0f;
    gameObject().SetActive(false);
    ClearTarget();
    EffectState = Ammunition::EffectState::EndEffect;
}

// ---- FanExplodeEffect --------------------------------------------------------------------

void FanExplodeEffect::Awake() {
    if (rayCount < 2)
        Eng::Log::Warning("[FanExplodeEffect] rayCount " + std::to_string(rayCount) + " on '" + gameObject().name() +
                          "' is below 2: one ray along the up axis is cast");
}

Eng::Vec2 FanExplodeEffect::RayDirection(const Eng::Quat& rotation, float angle, int32_t count, int32_t index) {
    const Eng::Vec3 up = rotation * Eng::Vec3{0.0f, 1.0f, 0.0f};
    if (count < 2) return Eng::Vec2{up.x, up.y};
    const float step = angle / static_cast<float>(count - 1);
    const float turn = step * static_cast<float>(index) - angle / 2.0f;
    const Eng::Vec3 dir = Eng::Quat::AngleAxis(turn, Eng::Vec3{0.0f, 0.0f, 1.0f}) * up;
    return Eng::Vec2{dir.x, dir.y};
}

void FanExplodeEffect::OnEffect() {
    if (IsExploded) return;
    EffectState = Ammunition::EffectState::OnEffect;
    const Eng::Quat rotation = transform().rotation();
    const int32_t count = CastRayCount();
    for (int32_t i = 0; i < count; ++i) {
        const Eng::Vec3 centre = CentralPosition();
        const Eng::Vec2 direction = RayDirection(rotation, angle, rayCount, i);
        // A zero radius makes the engine's ray a point query at the centre.
        Eng::RaycastHit2D hit =
            Eng::Physics2D::Raycast(Eng::Vec2{centre.x, centre.y}, direction, radiusEffect, layerMask);
        if (hit.collider) HitCollider(*hit.collider);
    }
    IsExploded = true;
}

} // namespace MorvaGames::Velk43::Ammunition
