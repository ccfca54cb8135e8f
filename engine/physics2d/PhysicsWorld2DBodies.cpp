// Rigidbodies in the physics world: creation, settings, mass, velocities and forces.
#include "engine/physics2d/PhysicsWorld2D.h"

#include "engine/physics2d/detail/Box2DHelpers.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace Eng {

using namespace PhysicsDetail;

// ---- Bodies ---------------------------------------------------------------------------------------

PhysicsWorld2D::Pose PhysicsWorld2D::PoseOf(const Transform& t) {
    const Vec3 p = t.position();
    const Quat q = t.rotation();
    // The body angle is the direction of the projected local y axis, less 90 degrees: for a
    // plain z turn that is the turn itself, for a mirrored pose the z turn reversed, so that the
    // shapes stay fixed in the body frame while the Euler z changes.
    const float r01 = 2.0f * (q.x * q.y - q.w * q.z);
    // r01 and r11 are the x and y parts of the rotated local y axis. A plain 90 degree z turn
    // gives r01 = -1 and r11 = 0, and atan2(1, 0) is 90 degrees; a half turn about Y gives 0 and
    // 1, so the angle stays 0.
    const float r11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    // With both parts zero the local y axis points straight along z and has no direction in the
    // plane, so the angle is taken as 0.
    const float angle = (r01 == 0.0f && r11 == 0.0f) ? 0.0f : std::atan2(-r01, r11);
    return {FiniteOr(p.x, 0.0f), FiniteOr(p.y, 0.0f), FiniteOr(angle, 0.0f)};
}


void PhysicsWorld2D::EnsureBody(Rigidbody2D& rb) {
    // Box2D cannot create bodies while it is locked, so a call made then does nothing; AddBody
    // defers a second try for that case.
    if (rb._rt.body || _tearingDown || Locked()) return;
    const Pose p = PoseOf(rb.transform());
    b2BodyDef def;
    def.type = ToB2Type(rb._bodyType);
    def.position.Set(p.x, p.y);
    def.angle = p.angle;
    // Velocities stored on the component before it had a body start the new one, since
    // SetBodyVelocity does nothing without a body.
    def.linearVelocity = ToB2(rb._rt.velocity);
    def.angularVelocity = rb._rt.angularVelocity;
    def.linearDamping = std::max(0.0f, FiniteOr(rb._drag, 0.0f));
    def.angularDamping = std::max(0.0f, FiniteOr(rb._angularDrag, 0.0f));
    def.fixedRotation = rb.freezeRotation();
    def.bullet = rb.isBullet();
    def.gravityScale = FiniteOr(rb._gravityScale, 1.0f);
    def.enabled = rb._rt.active && rb._simulated;
    // Leads from the Box2D body back to its component. DestroyBody zeroes it when the body has to
    // outlive the component until the world unlocks.
    def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
    b2Body* body = _world->CreateBody(&def);

    auto& r = rb._rt;
    r.world = this;
    r.body = body;
    // Taken before the push, so it is the slot this body gets in all three parallel lists. The
    // lists must grow and shrink together for the index to hold.
    r.index = static_cast<int>(_bodies.size());
    _bodies.push_back(&rb);
    _bodyTransforms.push_back(&rb.transform());
    _bodySlots.push_back({body, p});
    // The body was just created at the transform's pose, so the push that AddBody asked for is no
    // longer needed.
    r.forcePose = false;
    r.moved = false;
    r.watch.self = &rb;
    rb.transform().AddWatcher(r.watch);
    UpdateStepBody(rb);
    // The body has no fixtures yet and its mass depends on them, so the mass is only marked here
    // and worked out later.
    MarkMass(rb);
    // Colliders below this object that joined an ancestor's body or a static body of their own
    // belong here now.
    for (auto* c : rb.gameObject().GetComponentsInChildren<Collider2D>(true)) {
        // Only colliders registered with this world are queued for a new attachment.
        if (c->_rt.index < 0 || c->_rt.world != this) continue;
        c->_rt.needsAttach = true;
        QueueCollider(*c);
    }
    ExpandBounds(body);
}

void PhysicsWorld2D::AddBody(Rigidbody2D& rb) {
    rb._rt.active = true;
    rb._rt.forcePose = true;
    QueueBody(rb);
    if (Locked()) {
        // The component may be destroyed or disabled again before the world unlocks, so the call
        // holds a weak pointer and checks the state once more when it runs.
        Defer([this, weak = rb.weak_from_this()] {
            auto obj = weak.lock();
            auto* r = static_cast<Rigidbody2D*>(obj.get());
            if (!r || !r->_rt.active || !r->IsAlive()) return;
            EnsureBody(*r);
            // Matters when the body already existed and EnsureBody returned early; a body created
            // just now has the right enabled state, so this does nothing.
            ApplyBodyEnabled(*r);
        });
        return;
    }
    if (!rb._rt.body) {
        EnsureBody(rb);
        return;
    }
    ApplyBodyEnabled(rb);
}

// Disabling keeps the Box2D body and its place in the lists, so that enabling it again needs no
// rebuild. DestroyBody is what really removes it.
void PhysicsWorld2D::RemoveBody(Rigidbody2D& rb) {
    rb._rt.active = false;
    // Applied at once; when locked, ApplyBodyEnabled leaves it to the next sync.
    ApplyBodyEnabled(rb);
}

void PhysicsWorld2D::ApplyBodyEnabled(Rigidbody2D& rb) {
    b2Body* body = rb._rt.body;
    if (!body) return;
    if (Locked()) {
        QueueBody(rb); // the next sync applies it
        return;
    }
    // Both flags must hold: an active component with _simulated off still has a disabled body.
    const bool want = rb._rt.active && rb._simulated;
    if (body->IsEnabled() == want) return;
    if (want) {
        // Back in the simulation: start at the transform's pose.
        const Pose p = PoseOf(rb.transform());
        // The transform may have moved while the body was disabled, so the pose is set and
        // recorded as synced before the body is enabled and its shapes go back into the broad
        // phase.
        body->SetTransform({p.x, p.y}, p.angle);
        _bodySlots[static_cast<size_t>(rb._rt.index)].synced = p;
        rb._rt.forcePose = false;
        body->SetEnabled(true);
        body->SetAwake(true);
        ExpandBounds(body);
        if (body->GetType() == b2_staticBody) WakeOverlapping(body);
    } else {
        // Has to come before SetEnabled(false), which destroys the contacts that WakeTouching
        // walks to find the neighbours.
        WakeTouching(body);
        const EndMode saved = _endMode;
        // Disabling ends the contacts inside this call, and OnEndContact reads _endMode to choose
        // between queueing the exits now and holding them back. The former mode is restored for a
        // caller that had set its own.
        _endMode = EndMode::Definite;
        body->SetEnabled(false);
        _endMode = saved;
    }
}

void PhysicsWorld2D::DestroyBody(Rigidbody2D& rb) {
    rb._rt.active = false;
    b2Body* body = rb._rt.body;
    if (!body) return;
    // A copy, so that changes Detach makes to the body's own list cannot disturb the loop.
    auto colliders = rb._rt.colliders;
    for (auto* c : colliders) {
        // The colliders may soon join another body and still touch the same things, so their pairs
        // become suspects instead of ending at once.
        Detach(*c, EndMode::Suspect);
        c->_rt.needsAttach = true;
        QueueCollider(*c);
    }
    UnqueueBody(rb);
    rb._rt.watch.self = nullptr;
    if (Transform* t = rb._rt.watch.watched()) t->RemoveWatcher(rb._rt.watch);
    if (Locked()) {
        // The Box2D body lives until the deferred call runs, and must not lead to a component that
        // may be gone by then.
        body->GetUserData().pointer = 0;
        Defer([this, body] { _world->DestroyBody(body); });
    } else {
        WakeTouching(body);
        _world->DestroyBody(body);
    }
    // Out of the body list (swap with the last).
    const int index = rb._rt.index;
    // The last entry fills the gap: removing A from A, B, C leaves C, B, and C gets index 0. When
    // the body is itself the last one it is copied onto itself and popped, which is why its own
    // index is set to -1 only afterwards.
    if (index >= 0 && index < static_cast<int>(_bodies.size())) {
        _bodies[static_cast<size_t>(index)] = _bodies.back();
        _bodies[static_cast<size_t>(index)]->_rt.index = index;
        _bodies.pop_back();
        _bodyTransforms[static_cast<size_t>(index)] = _bodyTransforms.back();
        _bodyTransforms.pop_back();
        _bodySlots[static_cast<size_t>(index)] = _bodySlots.back();
        _bodySlots.pop_back();
    }
    // The list holds raw pointers, so an entry left behind would outlive the component.
    std::erase(_massDirty, &rb);
    rb._rt.body = nullptr;
    rb._rt.world = nullptr;
    rb._rt.index = -1;
    rb._rt.hasMoveTarget = false;
    UpdateStepBody(rb);
    rb._rt.colliders.clear();
    rb._rt.massDirty = false;
}

void PhysicsWorld2D::ApplyBodySettings(Rigidbody2D& rb) {
    b2Body* body = rb._rt.body;
    if (!body) return;
    UpdateStepBody(rb);
    if (Locked()) {
        // By the time this runs the body may have been destroyed, which clears _rt.world, so the
        // world is compared before the settings are applied.
        Defer([this, weak = rb.weak_from_this()] {
            auto obj = weak.lock();
            if (auto* r = static_cast<Rigidbody2D*>(obj.get()); r && r->_rt.world == this) ApplyBodySettings(*r);
        });
        return;
    }
    const b2BodyType want = ToB2Type(rb._bodyType);
    if (body->GetType() != want) {
        // Contacts are rebuilt; pairs that still touch after the next step report nothing.
        WakeTouching(body);
        // SetType destroys the body's contacts within the call, so the mode must be Suspect around
        // it and put back after.
        const EndMode saved = _endMode;
        _endMode = EndMode::Suspect;
        body->SetType(want);
        _endMode = saved;
        if (want != b2_staticBody) body->SetAwake(true);
        else WakeOverlapping(body);
        // SetType recomputes the mass from the fixtures and loses a mass set by hand, so it is
        // applied again below. The flag is set without queueing because ApplyMass follows in this
        // same call.
        rb._rt.massDirty = true;
    }
    body->SetGravityScale(FiniteOr(rb._gravityScale, 1.0f));
    body->SetLinearDamping(std::max(0.0f, FiniteOr(rb._drag, 0.0f)));
    body->SetAngularDamping(std::max(0.0f, FiniteOr(rb._angularDrag, 0.0f)));
    body->SetBullet(rb.isBullet());
    // A change of fixed rotation also makes Box2D recompute the mass data, so it is made only when
    // the value differs.
    if (body->IsFixedRotation() != rb.freezeRotation()) {
        body->SetFixedRotation(rb.freezeRotation());
        rb._rt.massDirty = true;
    }
    if (rb._rt.massDirty) ApplyMass(rb);
}

void PhysicsWorld2D::MarkMass(Rigidbody2D& rb) {
    // The flag keeps a body with a pending update from being queued again.
    if (rb._rt.massDirty) return;
    rb._rt.massDirty = true;
    _massDirty.push_back(&rb);
}

void PhysicsWorld2D::ApplyMass(Rigidbody2D& rb) {
    b2Body* body = rb._rt.body;
    if (!body) return;
    if (Locked()) {
        MarkMass(rb); // applied at the next sync
        return;
    }
    rb._rt.massDirty = false;
    // Mass, centre and inertia first come from the fixtures' densities. With automatic mass, or on
    // a body that is not dynamic, that result stands.
    body->ResetMassData();
    if (body->GetType() != b2_dynamicBody || rb._useAutoMass) return;
    b2MassData md;
    body->GetMassData(&md);
    const float target = std::clamp(FiniteOr(rb._mass, 1.0f), 1e-4f, 1e6f);
    const float cc = b2Dot(md.center, md.center);
    // Box2D gives the inertia about the body origin. It is moved to the centre of mass, scaled
    // with the mass and moved back. With mass 2, centre (1, 0) and inertia 5, the centre value is
    // 3; a target mass of 4 doubles it to 6, and about the origin it becomes 6 + 4 = 10.
    float inertiaAtCentre = md.I - md.mass * cc;
    // Without mass from the fixtures there is no ratio to scale by, so the inertia is left as it
    // is.
    if (md.mass > 0.0f) inertiaAtCentre *= target / md.mass;
    md.mass = target;
    md.I = inertiaAtCentre + target * cc;
    // Box2D needs a positive inertia about the centre; otherwise the body does not turn.
    if (!(md.I - md.mass * cc > 0.0f)) md.I = 0.0f;
    body->SetMassData(&md);
}

void PhysicsWorld2D::SetBodyVelocity(Rigidbody2D& rb, Vec2 v) {
    b2Body* body = rb._rt.body;
    if (!body) return;
    if (Locked()) {
        // The value is captured and the method calls itself once the world is unlocked, provided
        // the component is still alive and in this world.
        Defer([this, weak = rb.weak_from_this(), v] {
            auto obj = weak.lock();
            if (auto* r = static_cast<Rigidbody2D*>(obj.get()); r && r->_rt.world == this) SetBodyVelocity(*r, v);
        });
        return;
    }
    body->SetLinearVelocity(ToB2(v));
}

void PhysicsWorld2D::SetBodyAngularVelocity(Rigidbody2D& rb, float radPerSec) {
    b2Body* body = rb._rt.body;
    if (!body) return;
    if (Locked()) {
        Defer([this, weak = rb.weak_from_this(), radPerSec] {
            auto obj = weak.lock();
            if (auto* r = static_cast<Rigidbody2D*>(obj.get()); r && r->_rt.world == this)
                SetBodyAngularVelocity(*r, radPerSec);
        });
        return;
    }
    body->SetAngularVelocity(radPerSec);
}

void PhysicsWorld2D::ApplyForce(Rigidbody2D& rb, Vec2 force, const Vec2* point, ForceMode2D mode) {
    b2Body* body = rb._rt.body;
    // Forces have no effect on static, kinematic or disabled bodies, so such calls end here and
    // are not deferred.
    if (!body || body->GetType() != b2_dynamicBody || !body->IsEnabled()) return;
    if (!Finite(force) || (point && !Finite(*point))) return;
    if (Locked()) {
        const bool atPoint = point != nullptr;
        // The caller's point may be gone when the deferred call runs, so its value is copied along
        // with a flag for whether there was one.
        const Vec2 at = point ? *point : Vec2{};
        Defer([this, weak = rb.weak_from_this(), force, atPoint, at, mode] {
            auto obj = weak.lock();
            if (auto* r = static_cast<Rigidbody2D*>(obj.get()); r && r->_rt.world == this)
                ApplyForce(*r, force, atPoint ? &at : nullptr, mode);
        });
        return;
    }
    // An impulse changes the velocity at once, while a force is gathered and acts over the next
    // step. On a mass of 2, an impulse of 10 adds 5 to the speed; a force of 10 over a step of
    // 0.02 s adds 0.1. Given a point off the centre of mass, either one also turns the body.
    if (mode == ForceMode2D::Impulse) {
        if (point) body->ApplyLinearImpulse(ToB2(force), ToB2(*point), true);
        else body->ApplyLinearImpulseToCenter(ToB2(force), true);
    } else {
        if (point) body->ApplyForce(ToB2(force), ToB2(*point), true);
        else body->ApplyForceToCenter(ToB2(force), true);
    }
}

void PhysicsWorld2D::ApplyTorque(Rigidbody2D& rb, float torque, ForceMode2D mode) {
    b2Body* body = rb._rt.body;
    if (!body || body->GetType() != b2_dynamicBody || !body->IsEnabled() || !std::isfinite(torque)) return;
    if (Locked()) {
        Defer([this, weak = rb.weak_from_this(), torque, mode] {
            auto obj = weak.lock();
            if (auto* r = static_cast<Rigidbody2D*>(obj.get()); r && r->_rt.world == this) ApplyTorque(*r, torque, mode);
        });
        return;
    }
    if (mode == ForceMode2D::Impulse) body->ApplyAngularImpulse(torque, true);
    else body->ApplyTorque(torque, true);
}

void PhysicsWorld2D::SetBodyAwake(Rigidbody2D& rb, bool awake) {
    b2Body* body = rb._rt.body;
    if (!body) return;
    if (Locked()) {
        Defer([this, weak = rb.weak_from_this(), awake] {
            auto obj = weak.lock();
            if (auto* r = static_cast<Rigidbody2D*>(obj.get()); r && r->_rt.world == this) SetBodyAwake(*r, awake);
        });
        return;
    }
    // Putting a body to sleep also clears its velocities and gathered forces in Box2D.
    body->SetAwake(awake);
}

void PhysicsWorld2D::Teleport(b2Body* body, const Pose& p) {
    body->SetTransform({p.x, p.y}, p.angle);
    if (body->GetType() != b2_staticBody) body->SetAwake(true);
    // SetTransform leaves the existing contacts in place until the next step, so this still finds
    // the neighbours at the old position, which may have lost their support.
    WakeTouching(body);
    if (body->GetType() == b2_staticBody) WakeOverlapping(body);
    ExpandBounds(body);
}

void PhysicsWorld2D::WakeTouching(b2Body* body) {
    // Box2D keeps a contact for fixtures whose bounding boxes overlap, so neighbours that are
    // close without touching are woken too.
    for (b2ContactEdge* ce = body->GetContactList(); ce; ce = ce->next) ce->other->SetAwake(true);
}

void PhysicsWorld2D::WakeOverlapping(b2Body* body) {
    // A sleeping body does not notice a static shape that appears or moves into it.
    if (!body->IsEnabled()) return;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        // A chain has one bounding box per child, so each child needs its own query.
        for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
            auto wake = [](b2Fixture* other) {
                b2Body* b = other->GetBody();
                // Waking a body that is already awake would restart its sleep timer, so only
                // sleeping ones are touched.
                if (b->GetType() == b2_dynamicBody && !b->IsAwake()) b->SetAwake(true);
            };
            AabbQuery query(wake);
            _world->QueryAABB(&query, f->GetAABB(i));
        }
    }
}

} // namespace Eng
