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
    // The tolerance is absolute for each value, so a drift of 5e-7 does not count as a move. A NaN
    // compares false and so does not count either.
    return std::fabs(ax - bx) > 1e-6f || std::fabs(ay - by) > 1e-6f || std::fabs(aa - ba) > 1e-6f;
}
} // namespace

// ---- Sync -----------------------------------------------------------------------------------------

void PhysicsWorld2D::SyncTransforms() { Sync(false); }

void PhysicsWorld2D::QueueBody(Rigidbody2D& rb) {
    auto& r = rb._rt;
    // dirtySlot also serves as the "already queued" mark, so a body appears at most once however
    // often it changes. Unregistered bodies are not queued.
    if (r.dirtySlot >= 0 || r.index < 0) return;
    r.dirtySlot = static_cast<int>(_dirtyBodies.size());
    _dirtyBodies.push_back(&rb);
}

void PhysicsWorld2D::QueueCollider(Collider2D& c) {
    auto& r = c._rt;
    if (r.dirtySlot >= 0 || r.index < 0) return;
    r.dirtySlot = static_cast<int>(_dirtyColliders.size());
    _dirtyColliders.push_back(&c);
}

void PhysicsWorld2D::UnqueueBody(Rigidbody2D& rb) {
    auto& r = rb._rt;
    if (r.dirtySlot < 0) return;
    if (static_cast<size_t>(r.dirtySlot) < _dirtyBodies.size() && _dirtyBodies[static_cast<size_t>(r.dirtySlot)] == &rb)
        _dirtyBodies[static_cast<size_t>(r.dirtySlot)] = nullptr;
    r.dirtySlot = -1;
}

void PhysicsWorld2D::UnqueueCollider(Collider2D& c) {
    auto& r = c._rt;
    if (r.dirtySlot < 0) return;
    if (static_cast<size_t>(r.dirtySlot) < _dirtyColliders.size() &&
        _dirtyColliders[static_cast<size_t>(r.dirtySlot)] == &c)
        _dirtyColliders[static_cast<size_t>(r.dirtySlot)] = nullptr;
    r.dirtySlot = -1;
}

void PhysicsWorld2D::OnBodyMoved(Rigidbody2D& rb) {
    // The pose being written came from this body, so queueing it would only send it back.
    if (&rb == _writingBack) return;
    rb._rt.moved = true;
    QueueBody(rb);
}

void PhysicsWorld2D::OnColliderMoved(Collider2D& c) {
    // The write-back moves a body's shapes with it: nothing to rebuild.
    const auto& r = c._rt;
    // Colliders with a static body of their own, on another rigidbody or waiting to be attached do
    // not follow the body being written, so they are still queued.
    if (_writingBack && r.rb == _writingBack && r.body && !r.ownBody && !r.needsAttach) return;
    c._rt.moved = true;
    QueueCollider(c);
}

void PhysicsWorld2D::Sync(bool full) {
    // The flag stops a sync from starting inside another one, when work done here triggers a
    // query, for instance.
    if (_syncing || _tearingDown || Locked()) return;
    _syncing = true;
    // Work put off during the step goes first, so that old fixtures and bodies are gone before new
    // ones are built.
    RunDeferred();
    // A change of a layer or of the collision matrix needs a look at every collider.
    const bool layers = _refilterLayers != 0 || GameObject::LayerEpoch() != _syncedLayerEpoch;
    if (!full && !layers && _dirtyBodies.empty() && _dirtyColliders.empty() && _massDirty.empty()) {
        _syncing = false;
        return;
    }

    // Bodies first (enabled state and teleports), then colliders (body membership, own static
    // bodies, layers and shapes), each in the order of the world's lists. What the work queues
    // again is looked at in the same sync.
    auto byIndex = [](const auto* x, const auto* y) { return x->_rt.index < y->_rt.index; };
    // The limit of four rounds keeps objects that queue each other from looping forever; what is
    // left stays queued for the next sync.
    for (int round = 0; round < 4; ++round) {
        // Only the first round walks the whole lists. Later rounds handle just what was queued in
        // the meantime.
        const bool all = round == 0 && full;
        const bool allColliders = round == 0 && (full || layers);
        if (!all && !allColliders && _dirtyBodies.empty() && _dirtyColliders.empty()) break;

        // Take the queues (what is queued while they are worked through waits for the next round).
        std::vector<Rigidbody2D*> bodies = std::move(_syncBodyBuffer);
        bodies.clear();
        // The swap leaves an empty list with kept storage in _dirtyBodies, ready to take new
        // entries while this one is worked through.
        std::swap(bodies, _dirtyBodies);
        std::vector<Collider2D*> colliders = std::move(_syncColliderBuffer);
        colliders.clear();
        std::swap(colliders, _dirtyColliders);
        std::erase(bodies, nullptr);
        std::erase(colliders, nullptr);
        // The slots are released before the work starts, so that an object can be queued again by
        // it.
        for (auto* rb : bodies) rb->_rt.dirtySlot = -1;
        for (auto* c : colliders) c->_rt.dirtySlot = -1;

        if (all) {
            for (size_t i = 0; i < _bodies.size(); ++i) SyncBody(*_bodies[i]);
        } else {
            // Queue order depends on who moved first; sorting by index makes the result
            // independent of that.
            std::sort(bodies.begin(), bodies.end(), byIndex);
            for (auto* rb : bodies) SyncBody(*rb);
        }
        if (allColliders) {
            for (size_t i = 0; i < _colliders.size(); ++i) SyncCollider(*_colliders[i]);
            // Cleared only after the loop, since SyncCollider reads the mask for each collider.
            _refilterLayers = 0;
            _syncedLayerEpoch = GameObject::LayerEpoch();
        } else {
            std::sort(colliders.begin(), colliders.end(), byIndex);
            for (auto* c : colliders) SyncCollider(*c);
        }
        bodies.clear();
        colliders.clear();
        _syncBodyBuffer = std::move(bodies);
        _syncColliderBuffer = std::move(colliders);
    }

    if (!_massDirty.empty()) {
        // Swapped with a kept empty list, so that marking bodies again allocates nothing.
        std::vector<Rigidbody2D*> dirty = std::move(_massBuffer);
        dirty.clear();
        std::swap(dirty, _massDirty);
        // Mass comes last, so a body with several rebuilt colliders is computed once, from its
        // final fixtures.
        for (auto* rb : dirty)
            if (rb->_rt.massDirty) ApplyMass(*rb);
        dirty.clear();
        _massBuffer = std::move(dirty);
    }
    _syncing = false;
}

void PhysicsWorld2D::SyncBody(Rigidbody2D& rb) {
    auto& r = rb._rt;
    b2Body* body = r.body;
    if (!body) return;
    const bool moved = r.moved;
    // The mark is taken even if the body is disabled, as it is not placed in that state.
    r.moved = false;
    const bool want = r.active && rb._simulated;
    if (body->IsEnabled() != want) ApplyBodyEnabled(rb);
    // A body out of the simulation takes its transform's pose when it comes back.
    if (!want) return;
    if (!r.forcePose && !moved) return;
    Transform& t = rb.transform();
    t.hasChanged = false;
    const Pose p = PoseOf(t);
    Pose& s = _bodySlots[static_cast<size_t>(r.index)].synced;
    // Compares with the pose last exchanged with the body, so a change of scale or depth alone
    // does not teleport it.
    if (r.forcePose || Differs(p.x, p.y, p.angle, s.x, s.y, s.angle)) {
        Teleport(body, p);
        s = p;
    }
    r.forcePose = false;
}

void PhysicsWorld2D::SyncCollider(Collider2D& c) {
    auto& r = c._rt;
    const bool changed = r.moved;
    r.moved = false;
    Transform& t = c.transform();
    if (changed) t.hasChanged = false;
    // The upward search starts at the collider's own object, so a rigidbody found there stays the
    // right one whatever happens to the parents.
    const bool onBodyObject = r.rb && r.rb->HasGameObject() && &r.rb->gameObject() == &c.gameObject();
    // A change may mean a new parent, so the body is looked up again; Attach returns early when it
    // is still the same.
    if (r.needsAttach || (changed && !onBodyObject)) Attach(c);
    if (!r.body) return;
    if (r.ownBody && changed) {
        const Pose p = PoseOf(t);
        if (Differs(p.x, p.y, p.angle, r.ownX, r.ownY, r.ownAngle)) {
            // Moving the static body first leaves the map relative to it unchanged, so UpdateShape
            // below rebuilds only if the scale or another part of the map changed.
            Teleport(r.body, p);
            r.ownX = p.x;
            r.ownY = p.y;
            r.ownAngle = p.angle;
        }
    }
    const int layer = c.gameObject().layer();
    // Bit n of the mask stands for layer n: with a mask of 8, layer 3 gives (8 >> 3) & 1 = 1 and
    // is refiltered.
    if (layer != r.layer || ((_refilterLayers >> layer) & 1u) != 0) {
        r.layer = layer;
        Refilter(c);
    }
    // A dirty shape is rebuilt in any case, a merely moved one only when its map differs.
    if (r.shapeDirty || changed) UpdateShape(c, r.shapeDirty);
}

// ---- Step -----------------------------------------------------------------------------------------

void PhysicsWorld2D::FixedStep(float dt) {
    // Written as a negated comparison so that a NaN is turned away together with zero and negative
    // steps.
    if (_tearingDown || !(dt > 0.0f) || !std::isfinite(dt)) return;
    Sync(false);
    // Forces and target velocities must be set after the sync has placed the bodies and before
    // Box2D integrates them.
    ApplyEffectors();
    PreStep(dt);
    _inStep = true;
    _world->Step(dt, kVelocityIterations, kPositionIterations);
    _inStep = false;
    // Runs before the write-back, so that the transforms receive the corrected positions of frozen
    // and moved bodies.
    PostStep();
    RunDeferred();
    WriteBack();
    // Bodies have moved, so the next WorldReach gathers the bounds again.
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
        // The angle is given in degrees: 90 yields the direction (0, 1).
        const float rad = e->_forceAngle * Mathf::Deg2Rad;
        Vec2 dir{std::cos(rad), std::sin(rad)};
        if (!e->_useGlobalAngle) {
            const Vec3 w = e->transform().rotation() * Vec3(dir.x, dir.y, 0.0f);
            dir = Vec2(w.x, w.y).normalized();
            // A rotation out of the plane can leave nothing of the direction in x and y, and then
            // there is nowhere to push.
            if (dir.sqrMagnitude() == 0.0f) continue;
        }
        const b2Vec2 force(dir.x * magnitude, dir.y * magnitude);
        // Emptied for each effector: a body gets one push from it, however many zones or fixtures
        // touch, while the pushes of different effectors add up.
        pushed.clear();
        for (const auto& component : e->gameObject().components()) {
            auto* zone = component->IsAlive() ? dynamic_cast<Collider2D*>(component.get()) : nullptr;
            if (!zone || !zone->_isTrigger || !InSimulation(*zone)) continue;
            for (b2ContactEdge* ce = zone->_rt.body->GetContactList(); ce; ce = ce->next) {
                b2Contact* contact = ce->contact;
                if (!contact->IsTouching()) continue;
                b2Fixture* fa = contact->GetFixtureA();
                b2Fixture* fb = contact->GetFixtureB();
                // The edge list belongs to the whole body, so it can hold contacts of other
                // colliders on it; those have the zone on neither side and are skipped.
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
        // Applied after the contacts are gathered. The flag wakes sleeping bodies, which would
        // ignore the force otherwise.
        for (b2Body* body : pushed) body->ApplyForceToCenter(force, true);
    }
    effectors.clear();
    pushed.clear();
    _effectorBuffer = std::move(effectors);
    _pushedBuffer = std::move(pushed);
}

void PhysicsWorld2D::UpdateStepBody(Rigidbody2D& rb) {
    auto& r = rb._rt;
    // The step list holds just the bodies that need work around a step, so the others cost nothing
    // there. This has to be called again whenever the move target or the constraints change.
    const bool want = r.index >= 0 && (r.hasMoveTarget || (rb._constraints & RigidbodyConstraints2D::FreezePosition) != 0);
    if (want == (r.stepSlot >= 0)) return;
    if (want) {
        r.stepSlot = static_cast<int>(_stepBodies.size());
        _stepBodies.push_back(&rb);
        return;
    }
    const size_t slot = static_cast<size_t>(r.stepSlot);
    // The last body fills the gap. If it is the removed one, its slot is first written back and
    // then reset below, so the reset must come last.
    _stepBodies[slot] = _stepBodies.back();
    _stepBodies[slot]->_rt.stepSlot = static_cast<int>(slot);
    _stepBodies.pop_back();
    r.stepSlot = -1;
}

void PhysicsWorld2D::PreStep(float dt) {
    using namespace RigidbodyConstraints2D;
    // In the order of the body list, as every body's own work would be done.
    std::sort(_stepBodies.begin(), _stepBodies.end(),
              [](const Rigidbody2D* a, const Rigidbody2D* b) { return a->_rt.index < b->_rt.index; });
    // Sorting has moved the entries, and UpdateStepBody relies on each stored slot.
    for (size_t i = 0; i < _stepBodies.size(); ++i) _stepBodies[i]->_rt.stepSlot = static_cast<int>(i);
    for (auto* rb : _stepBodies) {
        auto& r = rb->_rt;
        b2Body* body = r.body;
        if (!r.active || !body->IsEnabled() || body->GetType() == b2_staticBody) {
            // A target on a body that cannot move now is dropped rather than kept for later.
            r.hasMoveTarget = false;
            continue;
        }
        if (r.hasMoveTarget) {
            r.savedVelocity = FromB2(body->GetLinearVelocity());
            // The velocity that covers the way in exactly one step: from x = 1 to 1.5 with dt =
            // 0.02 it is 25. The body's own velocity is kept aside for PostStep.
            const Vec2 v = (r.moveTarget - FromB2(body->GetPosition())) / dt;
            body->SetLinearVelocity(ToB2(v));
            body->SetAwake(true);
        }
        const uint32_t freeze = rb->_constraints & FreezePosition;
        if (freeze && body->GetType() == b2_dynamicBody) {
            r.frozenPosition = FromB2(body->GetPosition());
            b2Vec2 v = body->GetLinearVelocity();
            // Comes after the move target, so freezing wins: a target up and to the right moves a
            // body with a frozen X only upwards.
            if (freeze & FreezePositionX) v.x = 0.0f;
            if (freeze & FreezePositionY) v.y = 0.0f;
            body->SetLinearVelocity(v);
        }
    }
}

void PhysicsWorld2D::PostStep() {
    using namespace RigidbodyConstraints2D;
    for (auto* rb : _stepBodies) {
        auto& r = rb->_rt;
        b2Body* body = r.body;
        if (!r.active || !body->IsEnabled() || body->GetType() == b2_staticBody) continue;
        if (r.hasMoveTarget) {
            r.hasMoveTarget = false;
            // A kinematic body is set exactly on its target, without rounding left from the
            // velocity. A dynamic one stays where its collisions let it get to.
            if (body->GetType() == b2_kinematicBody) body->SetTransform(ToB2(r.moveTarget), body->GetAngle());
            body->SetLinearVelocity(ToB2(r.savedVelocity));
        }
        const uint32_t freeze = rb->_constraints & FreezePosition;
        if (freeze && body->GetType() == b2_dynamicBody) {
            const b2Vec2 pos = body->GetPosition();
            b2Vec2 held = pos;
            if (freeze & FreezePositionX) held.x = r.frozenPosition.x;
            if (freeze & FreezePositionY) held.y = r.frozenPosition.y;
            // Contacts can push a frozen body aside during the solve, so the saved coordinate is
            // restored. SetTransform also updates the broad phase and is skipped when nothing
            // moved.
            if (held.x != pos.x || held.y != pos.y) body->SetTransform(held, body->GetAngle());
            b2Vec2 v = body->GetLinearVelocity();
            if (freeze & FreezePositionX) v.x = 0.0f;
            if (freeze & FreezePositionY) v.y = 0.0f;
            body->SetLinearVelocity(v);
        }
    }
    // Bodies whose move target was used up leave the list.
    size_t kept = 0;
    // Compacts the list in place: `kept` never overtakes the entry being read, and the order
    // stays.
    for (auto* rb : _stepBodies) {
        if (!rb->_rt.hasMoveTarget && (rb->_constraints & FreezePosition) == 0) {
            rb->_rt.stepSlot = -1;
            continue;
        }
        rb->_rt.stepSlot = static_cast<int>(kept);
        _stepBodies[kept++] = rb;
    }
    _stepBodies.resize(kept);
}

void PhysicsWorld2D::WriteBack() {
    // The dense slots first: only a body that moved is looked at further.
    for (size_t i = 0; i < _bodySlots.size(); ++i) {
        // _bodySlots, _bodies and _bodyTransforms share one index, so the loop touches the larger
        // objects only after a change is found.
        BodySlot& slot = _bodySlots[i];
        b2Body* body = slot.body;
        if (!body->IsEnabled() || body->GetType() == b2_staticBody) continue;
        const b2Vec2 pos = body->GetPosition();
        const float angle = body->GetAngle();
        // Compared exactly, because `synced` holds the very numbers last exchanged; a resting body
        // matches and costs no transform write.
        const bool moved = pos.x != slot.synced.x || pos.y != slot.synced.y;
        const bool turned = angle != slot.synced.angle;
        if (!moved && !turned) continue;
        Rigidbody2D* rb = _bodies[i];
        if (!rb->_rt.active) continue;
        Transform& t = *_bodyTransforms[i];
        // The body and its colliders know this pose already.
        _writingBack = rb;
        Transform::QuietWrite quiet(t);
        if (moved) {
            // Physics knows only x and y, so the depth is carried over from the transform.
            const Vec3 current = t.position();
            t.SetPosition({pos.x, pos.y, current.z});
        }
        if (turned) {
            // A turn about the local z axis keeps the X and Y Euler angles (and a mirror).
            const float sign = MirrorSign(t.rotation());
            // Only the difference is applied: from 0.5 to 0.6 radians is a turn of about 5.73
            // degrees, reversed when the sign is negative.
            t.Rotate(0.0f, 0.0f, sign * (angle - slot.synced.angle) * Mathf::Rad2Deg);
        }
        _writingBack = nullptr;
        // Stores the body's own numbers rather than reading the transform back, so rounding there
        // does not look like a move in the next step.
        slot.synced = {pos.x, pos.y, angle};
        t.hasChanged = false;
    }
}

} // namespace Eng
