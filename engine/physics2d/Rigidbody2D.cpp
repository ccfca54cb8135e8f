#include "engine/physics2d/Rigidbody2D.h"

#include "engine/physics2d/PhysicsWorld2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace Eng {
namespace {
bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
} // namespace

void Rigidbody2D::Watch::OnTransformChanged() {
    if (self && self->_rt.world) self->_rt.world->OnBodyMoved(*self);
}

Rigidbody2D::~Rigidbody2D() {
    if (_rt.world) _rt.world->DestroyBody(*this);
}

void Rigidbody2D::OnEnable() { PhysicsWorld2D::Get().AddBody(*this); }

void Rigidbody2D::OnDisable() {
    if (_rt.world) _rt.world->RemoveBody(*this);
    _rt.active = false;
}

void Rigidbody2D::OnDestroy() {
    if (_rt.world) _rt.world->DestroyBody(*this);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    if (_bodyType == type) return;
    _bodyType = type;
    if (_rt.world) _rt.world->ApplyBodySettings(*this);
}

Vec2 Rigidbody2D::velocity() const {
    if (_rt.body) {
        const b2Vec2& v = _rt.body->GetLinearVelocity();
        return {v.x, v.y};
    }
    return _rt.velocity;
}

void Rigidbody2D::SetVelocity(Vec2 v) {
    if (!Finite(v)) return;
    _rt.velocity = v;
    if (_rt.world) _rt.world->SetBodyVelocity(*this, v);
}

float Rigidbody2D::angularVelocity() const {
    const float rad = _rt.body ? _rt.body->GetAngularVelocity() : _rt.angularVelocity;
    return rad * Mathf::Rad2Deg;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (!std::isfinite(degreesPerSecond)) return;
    _rt.angularVelocity = degreesPerSecond * Mathf::Deg2Rad;
    if (_rt.world) _rt.world->SetBodyAngularVelocity(*this, _rt.angularVelocity);
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
    if (_rt.world) _rt.world->ApplyForce(*this, force, nullptr, mode);
}

void Rigidbody2D::AddForceAtPosition(Vec2 force, Vec2 position, ForceMode2D mode) {
    if (_rt.world) _rt.world->ApplyForce(*this, force, &position, mode);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (_rt.world) _rt.world->ApplyTorque(*this, torque, mode);
}

void Rigidbody2D::SetGravityScale(float scale) {
    if (!std::isfinite(scale)) return;
    _gravityScale = scale;
    if (_rt.world) _rt.world->ApplyBodySettings(*this);
}

float Rigidbody2D::mass() const {
    if (_useAutoMass && _rt.body && _rt.body->GetType() == b2_dynamicBody) return _rt.body->GetMass();
    return _mass;
}

void Rigidbody2D::SetMass(float mass) {
    if (!std::isfinite(mass)) return;
    _mass = std::clamp(mass, 1e-4f, 1e6f);
    if (_rt.world) _rt.world->ApplyMass(*this);
}

void Rigidbody2D::SetUseAutoMass(bool value) {
    _useAutoMass = value;
    if (_rt.world) _rt.world->ApplyMass(*this);
}

void Rigidbody2D::SetDrag(float drag) {
    if (!std::isfinite(drag)) return;
    _drag = std::max(0.0f, drag);
    if (_rt.world) _rt.world->ApplyBodySettings(*this);
}

void Rigidbody2D::SetAngularDrag(float drag) {
    if (!std::isfinite(drag)) return;
    _angularDrag = std::max(0.0f, drag);
    if (_rt.world) _rt.world->ApplyBodySettings(*this);
}

void Rigidbody2D::SetConstraints(uint32_t flags) {
    _constraints = flags & RigidbodyConstraints2D::FreezeAll;
    if (_rt.world) _rt.world->ApplyBodySettings(*this);
}

void Rigidbody2D::SetFreezeRotation(bool value) {
    SetConstraints(value ? (_constraints | RigidbodyConstraints2D::FreezeRotation)
                         : (_constraints & ~RigidbodyConstraints2D::FreezeRotation));
}

void Rigidbody2D::SetSimulated(bool value) {
    if (_simulated == value) return;
    _simulated = value;
    if (_rt.world) _rt.world->ApplyBodyEnabled(*this);
}

void Rigidbody2D::SetCollisionDetectionMode(CollisionDetectionMode2D mode) {
    _collisionDetection = mode;
    if (_rt.world) _rt.world->ApplyBodySettings(*this);
}

Vec2 Rigidbody2D::position() const {
    if (_rt.body) {
        const b2Vec2& p = _rt.body->GetPosition();
        return {p.x, p.y};
    }
    if (!HasGameObject()) return {};
    const Vec3 p = transform().position();
    return {p.x, p.y};
}

float Rigidbody2D::rotation() const {
    if (_rt.body) return _rt.body->GetAngle() * Mathf::Rad2Deg;
    if (!HasGameObject()) return 0.0f;
    return PhysicsWorld2D::PoseOf(transform()).angle * Mathf::Rad2Deg;
}

Vec2 Rigidbody2D::worldCenterOfMass() const {
    if (_rt.body) {
        const b2Vec2& c = _rt.body->GetWorldCenter();
        return {c.x, c.y};
    }
    return position();
}

void Rigidbody2D::MovePosition(Vec2 target) {
    if (!Finite(target) || !_rt.body || !_rt.active) return;
    if (_rt.body->GetType() == b2_staticBody) {
        // A static body does not move by itself: place it (the next sync teleports it).
        const Vec3 p = transform().position();
        transform().SetPosition({target.x, target.y, p.z});
        return;
    }
    _rt.hasMoveTarget = true;
    _rt.moveTarget = target;
    if (_rt.world) _rt.world->UpdateStepBody(*this);
}

void Rigidbody2D::Sleep() {
    if (_rt.world) _rt.world->SetBodyAwake(*this, false);
}

void Rigidbody2D::WakeUp() {
    if (_rt.world) _rt.world->SetBodyAwake(*this, true);
}

bool Rigidbody2D::IsSleeping() const { return !_rt.body || !_rt.body->IsAwake(); }

std::vector<Collider2D*> Rigidbody2D::GetAttachedColliders() const {
    std::vector<Collider2D*> out;
    for (auto* c : _rt.colliders)
        if (c->IsAlive()) out.push_back(c);
    return out;
}

} // namespace Eng
