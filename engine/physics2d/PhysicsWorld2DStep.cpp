// The fixed step: syncing transforms to bodies, effectors, the Box2D step and the write-back.
#include "engine/physics2d/PhysicsWorld2D.h"

#include "engine/core/GameObject.h"
#include "engine/physics2d/AreaEffector2D.h"
#include "engine/physics2d/LayerMask.h"
#include "engine/physics2d/detail/Box2DHelpers.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace Eng {

using namespace PhysicsDetail;

namespace {
bool Differs(float ax, float ay, float aa, float bx, float by, float ba) {
    return std::fabs(ax - bx) > 1e-6f || std::fabs(ay - by) > 1e-6f || std::fabs(aa - ba) > 1e-6f;
}
} // namespace

// ---- Sync -----------------------------------------------------------------------------------------

void PhysicsWorld2D::SyncTransforms() { Sync(false); }

void PhysicsWorld2D::Sync(bool full) {
    if (_syncing || _tearingDown || Locked()) return;
    _syncing = true;
    RunDeferred();
    // Without a pending change (a body, collider or shape setting, a layer or the collision
    // matrix) only moved transforms need a look.
    full = full || _dirty || _refilterLayers != 0 || GameObject::LayerEpoch() != _syncedLayerEpoch;
    _dirty = false;
    if (!full && _massDirty.empty() && Transform::ChangeEpoch() == _syncedEpoch) {
        // Nothing moved since the last look: a query needs no pass over the bodies.
        _syncing = false;
        return;
    }

    // Bodies: enabled state and teleports.
    for (size_t i = 0; i < _bodies.size(); ++i) {
        if (!full && !_bodyTransforms[i]->hasChanged) continue;
        Rigidbody2D& rb = *_bodies[i];
        b2Body* body = rb._rt.body;
        const bool want = rb._rt.active && rb._simulated;
        if (body->IsEnabled() != want) ApplyBodyEnabled(rb);
        if (!want) continue;
        Transform& t = *_bodyTransforms[i];
        if (!rb._rt.forcePose && !t.hasChanged) continue;
        _synced.push_back(&t);
        const Pose p = PoseOf(t);
        const Pose& s = rb._rt.synced;
        if (rb._rt.forcePose || Differs(p.x, p.y, p.angle, s.x, s.y, s.angle)) {
            Teleport(body, p);
            rb._rt.synced = p;
        }
        rb._rt.forcePose = false;
    }

    // Colliders: body membership, own static bodies, layers and shapes.
    for (size_t i = 0; i < _colliders.size(); ++i) {
        Transform& t = *_colliderTransforms[i];
        const bool changed = t.hasChanged;
        if (!full && !changed) continue;
        Collider2D& c = *_colliders[i];
        auto& r = c._rt;
        if (changed) _synced.push_back(&t);
        const bool onBodyObject = r.rb && r.rb->HasGameObject() && &r.rb->gameObject() == &c.gameObject();
        if (r.needsAttach || (changed && !onBodyObject)) Attach(c);
        if (!r.body) continue;
        if (r.ownBody && changed) {
            const Pose p = PoseOf(t);
            if (Differs(p.x, p.y, p.angle, r.ownX, r.ownY, r.ownAngle)) {
                Teleport(r.body, p);
                r.ownX = p.x;
                r.ownY = p.y;
                r.ownAngle = p.angle;
            }
        }
        if (full) {
            const int layer = c.gameObject().layer();
            if (layer != r.layer || ((_refilterLayers >> layer) & 1u) != 0) {
                r.layer = layer;
                Refilter(c);
            }
        }
        if (r.shapeDirty || changed) UpdateShape(c, r.shapeDirty);
    }
    if (full) {
        _refilterLayers = 0;
        _syncedLayerEpoch = GameObject::LayerEpoch();
    }

    if (!_massDirty.empty()) {
        // Swapped with a kept empty list, so that marking bodies again allocates nothing.
        std::vector<Rigidbody2D*> dirty = std::move(_massBuffer);
        dirty.clear();
        std::swap(dirty, _massDirty);
        for (auto* rb : dirty)
            if (rb->_rt.massDirty) ApplyMass(*rb);
        dirty.clear();
        _massBuffer = std::move(dirty);
    }
    for (auto* t : _synced) t->hasChanged = false;
    _synced.clear();
    _syncedEpoch = Transform::ChangeEpoch();
    _syncing = false;
}

// ---- Step -----------------------------------------------------------------------------------------

void PhysicsWorld2D::FixedStep(float dt) {
    if (_tearingDown || !(dt > 0.0f) || !std::isfinite(dt)) return;
    Sync(false);
    ApplyEffectors();
    PreStep(dt);
    _inStep = true;
    _world->Step(dt, kVelocityIterations, kPositionIterations);
    _inStep = false;
    PostStep();
    RunDeferred();
    WriteBack();
    _boundsValid = false;
    ++_stepCount;

    // The dispatched list's storage is kept for the next step.
    std::vector<Event> events = std::move(_dispatchBuffer);
    events.clear();
    ResolveSuspects(events);
    events.reserve(events.size() + _events.size());
    for (auto& e : _events) events.push_back(std::move(e));
    _events.clear();
    Dispatch(events);
    events.clear();
    _dispatchBuffer = std::move(events);
}

void PhysicsWorld2D::ApplyEffectors() {
    if (_effectors.empty()) return;
    std::vector<AreaEffector2D*> effectors = std::move(_effectorBuffer);
    effectors.assign(_effectors.begin(), _effectors.end());
    std::vector<b2Body*> pushed = std::move(_pushedBuffer);
    for (AreaEffector2D* e : effectors) {
        if (!e->IsAlive() || !e->isActiveAndEnabled()) continue;
        const float magnitude = e->_forceMagnitude;
        if (magnitude == 0.0f || !std::isfinite(magnitude) || !std::isfinite(e->_forceAngle)) continue;
        const float rad = e->_forceAngle * Mathf::Deg2Rad;
        Vec2 dir{std::cos(rad), std::sin(rad)};
        if (!e->_useGlobalAngle) {
            const Vec3 w = e->transform().rotation() * Vec3(dir.x, dir.y, 0.0f);
            dir = Vec2(w.x, w.y).normalized();
            if (dir.sqrMagnitude() == 0.0f) continue;
        }
        const b2Vec2 force(dir.x * magnitude, dir.y * magnitude);
        pushed.clear();
        for (const auto& component : e->gameObject().components()) {
            auto* zone = component->IsAlive() ? dynamic_cast<Collider2D*>(component.get()) : nullptr;
            if (!zone || !zone->_isTrigger || !InSimulation(*zone)) continue;
            for (b2ContactEdge* ce = zone->_rt.body->GetContactList(); ce; ce = ce->next) {
                b2Contact* contact = ce->contact;
                if (!contact->IsTouching()) continue;
                b2Fixture* fa = contact->GetFixtureA();
                b2Fixture* fb = contact->GetFixtureB();
                b2Fixture* other = ColliderOf(fa) == zone ? fb : (ColliderOf(fb) == zone ? fa : nullptr);
                if (!other) continue;
                Collider2D* oc = ColliderOf(other);
                if (!oc || !oc->IsAlive()) continue;
                if (e->_useColliderMask && !LayerMask::Contains(e->_colliderMask, oc->gameObject().layer())) continue;
                b2Body* body = other->GetBody();
                if (body->GetType() != b2_dynamicBody || !body->IsEnabled()) continue;
                if (std::find(pushed.begin(), pushed.end(), body) == pushed.end()) pushed.push_back(body);
            }
        }
        for (b2Body* body : pushed) body->ApplyForceToCenter(force, true);
    }
    effectors.clear();
    pushed.clear();
    _effectorBuffer = std::move(effectors);
    _pushedBuffer = std::move(pushed);
}

void PhysicsWorld2D::PreStep(float dt) {
    using namespace RigidbodyConstraints2D;
    for (auto* rb : _bodies) {
        auto& r = rb->_rt;
        b2Body* body = r.body;
        if (!r.active || !body->IsEnabled() || body->GetType() == b2_staticBody) {
            r.hasMoveTarget = false;
            continue;
        }
        if (r.hasMoveTarget) {
            r.savedVelocity = FromB2(body->GetLinearVelocity());
            const Vec2 v = (r.moveTarget - FromB2(body->GetPosition())) / dt;
            body->SetLinearVelocity(ToB2(v));
            body->SetAwake(true);
        }
        const uint32_t freeze = rb->_constraints & FreezePosition;
        if (freeze && body->GetType() == b2_dynamicBody) {
            r.frozenPosition = FromB2(body->GetPosition());
            b2Vec2 v = body->GetLinearVelocity();
            if (freeze & FreezePositionX) v.x = 0.0f;
            if (freeze & FreezePositionY) v.y = 0.0f;
            body->SetLinearVelocity(v);
        }
    }
}

void PhysicsWorld2D::PostStep() {
    using namespace RigidbodyConstraints2D;
    for (auto* rb : _bodies) {
        auto& r = rb->_rt;
        b2Body* body = r.body;
        if (!r.active || !body->IsEnabled() || body->GetType() == b2_staticBody) continue;
        if (r.hasMoveTarget) {
            r.hasMoveTarget = false;
            if (body->GetType() == b2_kinematicBody) body->SetTransform(ToB2(r.moveTarget), body->GetAngle());
            body->SetLinearVelocity(ToB2(r.savedVelocity));
        }
        const uint32_t freeze = rb->_constraints & FreezePosition;
        if (freeze && body->GetType() == b2_dynamicBody) {
            const b2Vec2 pos = body->GetPosition();
            b2Vec2 held = pos;
            if (freeze & FreezePositionX) held.x = r.frozenPosition.x;
            if (freeze & FreezePositionY) held.y = r.frozenPosition.y;
            if (held.x != pos.x || held.y != pos.y) body->SetTransform(held, body->GetAngle());
            b2Vec2 v = body->GetLinearVelocity();
            if (freeze & FreezePositionX) v.x = 0.0f;
            if (freeze & FreezePositionY) v.y = 0.0f;
            body->SetLinearVelocity(v);
        }
    }
}

void PhysicsWorld2D::WriteBack() {
    for (size_t i = 0; i < _bodies.size(); ++i) {
        Rigidbody2D* rb = _bodies[i];
        auto& r = rb->_rt;
        b2Body* body = r.body;
        if (!r.active || !body->IsEnabled() || body->GetType() == b2_staticBody) continue;
        const b2Vec2 pos = body->GetPosition();
        const float angle = body->GetAngle();
        const bool moved = pos.x != r.synced.x || pos.y != r.synced.y;
        const bool turned = angle != r.synced.angle;
        if (!moved && !turned) continue;
        Transform& t = *_bodyTransforms[i];
        if (moved) {
            const Vec3 current = t.position();
            t.SetPosition({pos.x, pos.y, current.z});
        }
        if (turned) {
            // A turn about the local z axis keeps the X and Y Euler angles (and a mirror).
            const float sign = MirrorSign(t.rotation());
            t.Rotate(0.0f, 0.0f, sign * (angle - r.synced.angle) * Mathf::Rad2Deg);
        }
        r.synced = {pos.x, pos.y, angle};
        t.hasChanged = false;
    }
    // The write-back moved only what the bodies already know.
    _syncedEpoch = Transform::ChangeEpoch();
}

} // namespace Eng
