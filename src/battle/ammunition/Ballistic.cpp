/*
 * Flies projectiles and starts their effects where they end. Enabling and disabling mark the start
 * and end of each use and raise the state event. A Bullet ends on a contact or when its lifetime
 * runs out, a Grenade when its timer does. Both take a copy of the effect's object from the pool,
 * place it, start it and then deactivate themselves, and OnDisable stops the body for the next
 * use.
 */
#include "src/battle/ammunition/Ballistic.h"

#include "src/battle/ammunition/Effect.h"
#include "src/core/pool/QuonPoolManager.h"

#include "engine/core/Engine.h"

namespace MorvaGames::Velk43::Ammunition {

// ---- Ballistic ---------------------------------------------------------------------------

bool Ballistic::IsLayerInLayerMask(int layer, uint32_t mask) { return Effect::IsLayerInLayerMask(layer, mask); }

void Ballistic::ChangeEffectUsing(Effect* effect) { effectUsing = effect; }

void Ballistic::OnEnable() {
    EntityBehaviour::OnEnable();
    _state = BallisticState::Ready;
    OnStateChanged.Invoke(BallisticState::Ready);
}

void Ballistic::OnDisable() {
    EntityBehaviour::OnDisable();
    _state = BallisticState::Destroyed;
    OnStateChanged.Invoke(BallisticState::Destroyed);
}

// ---- Bullet ------------------------------------------------------------------------------

void Bullet::Moving() {
    if (!isMoveBySelf) return; // physics flight
    auto* body = rgb2DBullet.get();
    if (!body) return;
    const Eng::Vec3 right = transform().right();
    // Set again each fixed step, so the flight follows the transform's current right axis.
    body->SetVelocity(Eng::Vec2{right.x, right.y} * ballisticStat.moveSpeed);
}

void Bullet::OnUpdate() {
    _lifeTimeCounter += Eng::Time::deltaTime();
    // With a lifetime of 0.6 and updates of 0.25 s, the third update (0.75) ends it.
    if (lifeTime <= _lifeTimeCounter) gameObject().SetActive(false); // expires without effect
}

void Bullet::OnDisable() {
    Ballistic::OnDisable();
    if (auto* body = rgb2DBullet.get()) body->SetVelocity(Eng::Vec2{});
    _lifeTimeCounter = 0.0f;
}

void Bullet::OnTriggerEnter2D(Eng::Collider2D& other) { OnHit(other); }

void Bullet::OnCollisionEnter2D(const Eng::Collision2D& collision) {
    if (collision.collider) OnHit(*collision.collider);
}

void Bullet::OnHit(Eng::Collider2D& other) {
    // A mask of 9 (binary 1001) reacts to layers 0 and 3 only.
    if (!IsLayerInLayerMask(other.gameObject().layer(), layerMask)) return; // flies on
    if (Effect* templateEffect = effectUsing.get()) {
        Effect* effect = nullptr;
        // The template's own type decides which kind is taken from the pool and how it is
        // attached.
        if (dynamic_cast<TargetEffect*>(templateEffect)) {
            auto* targetEffect =
                QuonPool::QuonPoolManager::Take<TargetEffect>(&templateEffect->gameObject(), true);
            if (targetEffect) {
                targetEffect->target = &other.gameObject();
                // Parented to what was hit, so the effect moves with it; an area effect is
                // detached instead and stays where it lands.
                targetEffect->transform().SetParent(&other.transform());
            }
            effect = targetEffect;
        } else if (dynamic_cast<WideAreaEffect*>(templateEffect)) {
            auto* areaEffect = QuonPool::QuonPoolManager::Take<WideAreaEffect>(&templateEffect->gameObject(), true);
            if (areaEffect) areaEffect->transform().SetParent(nullptr);
            effect = areaEffect;
        } else {
            // Neither kind: the bullet vanishes without effect.
            gameObject().SetActive(false);
            return;
        }
        if (effect) {
            // Placed in world space after the parent is set and before the start, so the effect
            // begins at the contact position of the bullet.
            effect->transform().SetPosition(transform().position());
            effect->StartEffect();
        }
    }
    gameObject().SetActive(false);
}

// ---- Grenade -----------------------------------------------------------------------------

void Grenade::OnEnable() {
    Ballistic::OnEnable();
    // Reset here as well as on exploding, since a grenade disabled early keeps its old count.
    _timer = 0.0f;
    auto* body = rgb2DBullet.get();
    auto* point = forceAngular.get();
    if (!body || !point) return;
    // As tuned in the templates: the child's world position is the force and minus its right
    // axis the point the force acts at.
    const Eng::Vec3 force = point->position();
    const Eng::Vec3 right = point->right();
    // With the child at (3, 4) and its right axis (1, 0), a force of (3, 4) acts at the point (-1,
    // 0).
    body->AddForceAtPosition(Eng::Vec2{force.x, force.y}, Eng::Vec2{-right.x, -right.y});
}

void Grenade::OnUpdate() {
    _timer += Eng::Time::deltaTime();
    if (timeToExplode > _timer) return;
    _timer = 0.0f;
    // Only an area effect can blow up here; any other template would be taken from the pool and
    // never given back, one copy per explosion (the templates refuse it when they are built).
    if (auto* templateEffect = dynamic_cast<WideAreaEffect*>(effectUsing.get())) {
        if (auto* blast = QuonPool::QuonPoolManager::Take<WideAreaEffect>(&templateEffect->gameObject(), true)) {
            blast->transform().SetParent(nullptr);
            // The blast appears at the child's current position, or at the grenade's own when no
            // child is set.
            const Eng::Vec3 at = forceAngular ? forceAngular->position() : transform().position();
            blast->transform().SetPosition(at);
            blast->StartEffect();
        }
    }
    gameObject().SetActive(false);
}

void Grenade::OnDisable() {
    Ballistic::OnDisable();
    if (auto* body = rgb2DBullet.get()) body->SetVelocity(Eng::Vec2{});
}

} // namespace MorvaGames::Velk43::Ammunition
