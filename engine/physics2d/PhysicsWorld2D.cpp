#include "engine/physics2d/PhysicsWorld2D.h"

#include "engine/core/Engine.h"
#include "engine/core/detail/Lifecycle.h"
#include "engine/log/Log.h"
#include "engine/physics2d/Physics2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace Eng {
namespace {

b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
Vec2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }
bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
float FiniteOr(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

uint64_t PairKey(const Collider2D* a, const Collider2D* b) {
    uint32_t ia = static_cast<uint32_t>(a->GetInstanceID());
    uint32_t ib = static_cast<uint32_t>(b->GetInstanceID());
    if (ia > ib) std::swap(ia, ib);
    return (static_cast<uint64_t>(ia) << 32) | ib;
}

template <class T>
std::shared_ptr<T> SharedOf(T* obj) {
    return std::static_pointer_cast<T>(obj->shared_from_this());
}

b2BodyType ToB2Type(RigidbodyType2D type) {
    switch (type) {
    case RigidbodyType2D::Dynamic: return b2_dynamicBody;
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: break;
    }
    return b2_staticBody;
}

// Sign of the 2x2 XY part of a rotation: -1 when it mirrors the plane (a 180 degree turn about
// Y or X), so that a counter-clockwise turn in the world is a clockwise turn of its Euler z.
float MirrorSign(const Quat& q) {
    const float r00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    const float r01 = 2.0f * (q.x * q.y - q.w * q.z);
    const float r10 = 2.0f * (q.x * q.y + q.w * q.z);
    const float r11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    return (r00 * r11 - r01 * r10) < -1e-6f ? -1.0f : 1.0f;
}

bool Near(float a, float b) { return std::fabs(a - b) <= 1e-5f * (1.0f + std::fabs(a)); }
bool Near(const Collider2D::Affine& x, const Collider2D::Affine& y) {
    return Near(x.a, y.a) && Near(x.b, y.b) && Near(x.c, y.c) && Near(x.d, y.d) && Near(x.tx, y.tx) &&
           Near(x.ty, y.ty);
}

float Cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

float Area(const std::vector<b2Vec2>& poly) {
    float twice = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        const b2Vec2& p = poly[i];
        const b2Vec2& q = poly[(i + 1) % poly.size()];
        twice += p.x * q.y - q.x * p.y;
    }
    return 0.5f * twice;
}

// Convex hull of `points` (welded like Box2D does, but with a wider tolerance so that Box2D's
// own hull of the result never degenerates), split into fan pieces of at most eight vertices.
// False when nothing with an area is left.
bool ConvexPieces(const std::vector<Vec2>& points, std::vector<std::vector<b2Vec2>>& pieces) {
    constexpr float kWeld = b2_linearSlop;
    constexpr float kMinArea = 1e-6f;
    std::vector<Vec2> pts;
    for (Vec2 p : points) {
        if (!Finite(p)) return false;
        bool unique = true;
        for (Vec2 q : pts)
            if ((p - q).sqrMagnitude() < kWeld * kWeld) {
                unique = false;
                break;
            }
        if (unique) pts.push_back(p);
    }
    if (pts.size() < 3) return false;
    std::sort(pts.begin(), pts.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    // Andrew's monotone chain; collinear points are dropped.
    std::vector<Vec2> hull(2 * pts.size());
    size_t k = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && Cross(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0) --k;
        hull[k++] = pts[i - 1];
    }
    hull.resize(k > 0 ? k - 1 : 0);
    if (hull.size() < 3) return false;

    std::vector<b2Vec2> all;
    for (Vec2 p : hull) all.push_back(ToB2(p));
    if (Area(all) <= kMinArea) return false;
    const size_t n = all.size();
    if (n <= static_cast<size_t>(b2_maxPolygonVertices)) {
        pieces.push_back(std::move(all));
        return true;
    }
    for (size_t first = 1; first + 1 < n; first += b2_maxPolygonVertices - 2) {
        std::vector<b2Vec2> piece{all[0]};
        const size_t last = std::min(first + b2_maxPolygonVertices - 2, n - 1);
        for (size_t i = first; i <= last; ++i) piece.push_back(all[i]);
        if (Area(piece) > kMinArea) pieces.push_back(std::move(piece));
    }
    return !pieces.empty();
}

class AabbQuery : public b2QueryCallback {
public:
    explicit AabbQuery(std::function<void(b2Fixture*)> fn) : _fn(std::move(fn)) {}
    bool ReportFixture(b2Fixture* fixture) override {
        _fn(fixture);
        return true;
    }

private:
    std::function<void(b2Fixture*)> _fn;
};

class RayQuery : public b2RayCastCallback {
public:
    explicit RayQuery(std::function<float(b2Fixture*, const b2Vec2&, const b2Vec2&, float)> fn) : _fn(std::move(fn)) {}
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        return _fn(fixture, point, normal, fraction);
    }

private:
    std::function<float(b2Fixture*, const b2Vec2&, const b2Vec2&, float)> _fn;
};

b2AABB MakeAabb(Vec2 lower, Vec2 upper) {
    b2AABB box;
    box.lowerBound = ToB2(lower);
    box.upperBound = ToB2(upper);
    return box;
}

} // namespace

// ---- Box2D callbacks ----------------------------------------------------------------------------

class PhysicsWorld2D::Listener : public b2ContactListener, public b2ContactFilter {
public:
    explicit Listener(PhysicsWorld2D& world) : _w(world) {}
    void BeginContact(b2Contact* contact) override { _w.OnBeginContact(contact); }
    void EndContact(b2Contact* contact) override { _w.OnEndContact(contact); }
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override { return _w.ShouldCollide(a, b); }

private:
    PhysicsWorld2D& _w;
};

// ---- Lifetime -------------------------------------------------------------------------------------

PhysicsWorld2D::PhysicsWorld2D()
    : _world(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f))), _listener(std::make_unique<Listener>(*this)) {
    for (auto& m : _collisionMask) m = 0xFFFFFFFFu;
    _world->SetContactListener(_listener.get());
    _world->SetContactFilter(_listener.get());
}

PhysicsWorld2D::~PhysicsWorld2D() {
    _tearingDown = true;
    _world->SetContactListener(nullptr);
    _world->SetContactFilter(nullptr);
    // Components that outlive the world must not reach back into it.
    for (auto* rb : _bodies) {
        rb->_rt.world = nullptr;
        rb->_rt.body = nullptr;
        rb->_rt.index = -1;
        rb->_rt.colliders.clear();
    }
    for (auto* c : _colliders) {
        auto& r = c->_rt;
        r.world = nullptr;
        r.index = -1;
        r.rb = nullptr;
        r.body = nullptr;
        r.ownBody = false;
        r.fixtures.clear();
    }
    for (auto* e : _effectors) {
        e->_rt.world = nullptr;
        e->_rt.index = -1;
    }
    _bodies.clear();
    _bodyTransforms.clear();
    _colliders.clear();
    _colliderTransforms.clear();
    _effectors.clear();
    _massDirty.clear();
    _synced.clear();
    // Releasing these may free colliders (and their objects); they no longer see this world.
    _deferred.clear();
    _events.clear();
    _pairs.clear();
    _world.reset();
}

PhysicsWorld2D& PhysicsWorld2D::Get() {
    Engine& engine = Engine::Current();
    PhysicsWorld2D& w = engine.Service<PhysicsWorld2D>();
    if (!w._hooked) {
        w._hooked = true;
        auto previous = engine.hooks().physicsStep;
        engine.hooks().physicsStep = [&w, previous](float dt) {
            if (previous) previous(dt);
            w.FixedStep(dt);
        };
    }
    return w;
}

bool PhysicsWorld2D::Locked() const { return _world->IsLocked(); }

void PhysicsWorld2D::Defer(std::function<void()> fn) { _deferred.push_back(std::move(fn)); }

void PhysicsWorld2D::RunDeferred() {
    for (int round = 0; round < 8 && !_deferred.empty(); ++round) {
        auto list = std::move(_deferred);
        _deferred.clear();
        for (auto& fn : list) {
            try {
                fn();
            } catch (...) {
                Log::Exception(std::current_exception(), "Physics change");
            }
        }
    }
}

// ---- Settings -------------------------------------------------------------------------------------

void PhysicsWorld2D::SetGravity(Vec2 gravity) {
    if (!Finite(gravity)) return;
    _gravity = gravity;
    if (Locked()) {
        Defer([this] { _world->SetGravity(ToB2(_gravity)); });
        return;
    }
    _world->SetGravity(ToB2(gravity));
}

void PhysicsWorld2D::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) {
        Log::Error("IgnoreLayerCollision: layers must be in the range 0 to 31");
        return;
    }
    const uint32_t before1 = _collisionMask[layer1], before2 = _collisionMask[layer2];
    if (ignore) {
        _collisionMask[layer1] &= ~(1u << layer2);
        _collisionMask[layer2] &= ~(1u << layer1);
    } else {
        _collisionMask[layer1] |= 1u << layer2;
        _collisionMask[layer2] |= 1u << layer1;
    }
    if (before1 != _collisionMask[layer1] || before2 != _collisionMask[layer2])
        _refilterLayers |= (1u << layer1) | (1u << layer2);
}

bool PhysicsWorld2D::GetIgnoreLayerCollision(int layer1, int layer2) const {
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return false;
    return ((_collisionMask[layer1] >> layer2) & 1u) == 0;
}

uint32_t PhysicsWorld2D::GetLayerCollisionMask(int layer) const {
    if (layer < 0 || layer > 31) return 0;
    return _collisionMask[layer];
}

void PhysicsWorld2D::SetLayerCollisionMask(int layer, uint32_t mask) {
    if (layer < 0 || layer > 31) {
        Log::Error("SetLayerCollisionMask: the layer must be in the range 0 to 31");
        return;
    }
    for (int other = 0; other < 32; ++other) IgnoreLayerCollision(layer, other, ((mask >> other) & 1u) == 0);
}

bool PhysicsWorld2D::ShouldCollide(b2Fixture* fa, b2Fixture* fb) const {
    const Collider2D* a = ColliderOf(fa);
    const Collider2D* b = ColliderOf(fb);
    if (!a || !b) return true;
    return ((_collisionMask[a->_rt.layer] >> b->_rt.layer) & 1u) != 0;
}

int PhysicsWorld2D::touchingPairCount() const {
    int n = 0;
    for (auto& [key, p] : _pairs)
        if (p.count > 0 || p.suspect) ++n;
    return n;
}

// ---- Bodies ---------------------------------------------------------------------------------------

PhysicsWorld2D::Pose PhysicsWorld2D::PoseOf(const Transform& t) {
    const Vec3 p = t.position();
    const Quat q = t.rotation();
    // The body angle is the direction of the projected local y axis, less 90 degrees: for a
    // plain z turn that is the turn itself, for a mirrored pose the z turn reversed, so that the
    // shapes stay fixed in the body frame while the Euler z changes.
    const float r01 = 2.0f * (q.x * q.y - q.w * q.z);
    const float r11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    const float angle = (r01 == 0.0f && r11 == 0.0f) ? 0.0f : std::atan2(-r01, r11);
    return {FiniteOr(p.x, 0.0f), FiniteOr(p.y, 0.0f), FiniteOr(angle, 0.0f)};
}

namespace {
bool Differs(float ax, float ay, float aa, float bx, float by, float ba) {
    return std::fabs(ax - bx) > 1e-6f || std::fabs(ay - by) > 1e-6f || std::fabs(aa - ba) > 1e-6f;
}
} // namespace

void PhysicsWorld2D::EnsureBody(Rigidbody2D& rb) {
    if (rb._rt.body || _tearingDown || Locked()) return;
    const Pose p = PoseOf(rb.transform());
    b2BodyDef def;
    def.type = ToB2Type(rb._bodyType);
    def.position.Set(p.x, p.y);
    def.angle = p.angle;
    def.linearVelocity = ToB2(rb._rt.velocity);
    def.angularVelocity = rb._rt.angularVelocity;
    def.linearDamping = std::max(0.0f, FiniteOr(rb._drag, 0.0f));
    def.angularDamping = std::max(0.0f, FiniteOr(rb._angularDrag, 0.0f));
    def.fixedRotation = rb.freezeRotation();
    def.bullet = rb.isBullet();
    def.gravityScale = FiniteOr(rb._gravityScale, 1.0f);
    def.enabled = rb._rt.active && rb._simulated;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
    b2Body* body = _world->CreateBody(&def);

    auto& r = rb._rt;
    r.world = this;
    r.body = body;
    r.index = static_cast<int>(_bodies.size());
    _bodies.push_back(&rb);
    _bodyTransforms.push_back(&rb.transform());
    r.synced = {p.x, p.y, p.angle};
    r.forcePose = false;
    MarkMass(rb);
    // Colliders below this object that joined an ancestor's body or a static body of their own
    // belong here now.
    for (auto* c : rb.gameObject().GetComponentsInChildren<Collider2D>(true))
        if (c->_rt.index >= 0) c->_rt.needsAttach = true;
    _dirty = true;
    ExpandBounds(body);
}

void PhysicsWorld2D::AddBody(Rigidbody2D& rb) {
    rb._rt.active = true;
    rb._rt.forcePose = true;
    _dirty = true;
    if (Locked()) {
        Defer([this, weak = rb.weak_from_this()] {
            auto obj = weak.lock();
            auto* r = static_cast<Rigidbody2D*>(obj.get());
            if (!r || !r->_rt.active || !r->IsAlive()) return;
            EnsureBody(*r);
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

void PhysicsWorld2D::RemoveBody(Rigidbody2D& rb) {
    rb._rt.active = false;
    _dirty = true;
    ApplyBodyEnabled(rb); // when locked, the next sync disables it
}

void PhysicsWorld2D::ApplyBodyEnabled(Rigidbody2D& rb) {
    b2Body* body = rb._rt.body;
    if (!body) return;
    if (Locked()) {
        _dirty = true; // the next sync applies it
        return;
    }
    const bool want = rb._rt.active && rb._simulated;
    if (body->IsEnabled() == want) return;
    if (want) {
        // Back in the simulation: start at the transform's pose.
        const Pose p = PoseOf(rb.transform());
        body->SetTransform({p.x, p.y}, p.angle);
        rb._rt.synced = p;
        rb._rt.forcePose = false;
        body->SetEnabled(true);
        body->SetAwake(true);
        ExpandBounds(body);
        if (body->GetType() == b2_staticBody) WakeOverlapping(body);
    } else {
        WakeTouching(body);
        const EndMode saved = _endMode;
        _endMode = EndMode::Definite;
        body->SetEnabled(false);
        _endMode = saved;
    }
}

void PhysicsWorld2D::DestroyBody(Rigidbody2D& rb) {
    rb._rt.active = false;
    b2Body* body = rb._rt.body;
    if (!body) return;
    auto colliders = rb._rt.colliders;
    for (auto* c : colliders) {
        Detach(*c, EndMode::Suspect);
        c->_rt.needsAttach = true;
    }
    _dirty = true;
    if (Locked()) {
        body->GetUserData().pointer = 0;
        Defer([this, body] { _world->DestroyBody(body); });
    } else {
        WakeTouching(body);
        _world->DestroyBody(body);
    }
    // Out of the body list (swap with the last).
    const int index = rb._rt.index;
    if (index >= 0 && index < static_cast<int>(_bodies.size())) {
        _bodies[static_cast<size_t>(index)] = _bodies.back();
        _bodies[static_cast<size_t>(index)]->_rt.index = index;
        _bodies.pop_back();
        _bodyTransforms[static_cast<size_t>(index)] = _bodyTransforms.back();
        _bodyTransforms.pop_back();
    }
    std::erase(_massDirty, &rb);
    rb._rt.body = nullptr;
    rb._rt.world = nullptr;
    rb._rt.index = -1;
    rb._rt.colliders.clear();
    rb._rt.massDirty = false;
}

void PhysicsWorld2D::ApplyBodySettings(Rigidbody2D& rb) {
    b2Body* body = rb._rt.body;
    if (!body) return;
    if (Locked()) {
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
        const EndMode saved = _endMode;
        _endMode = EndMode::Suspect;
        body->SetType(want);
        _endMode = saved;
        if (want != b2_staticBody) body->SetAwake(true);
        else WakeOverlapping(body);
        rb._rt.massDirty = true;
    }
    body->SetGravityScale(FiniteOr(rb._gravityScale, 1.0f));
    body->SetLinearDamping(std::max(0.0f, FiniteOr(rb._drag, 0.0f)));
    body->SetAngularDamping(std::max(0.0f, FiniteOr(rb._angularDrag, 0.0f)));
    body->SetBullet(rb.isBullet());
    if (body->IsFixedRotation() != rb.freezeRotation()) {
        body->SetFixedRotation(rb.freezeRotation());
        rb._rt.massDirty = true;
    }
    if (rb._rt.massDirty) ApplyMass(rb);
}

void PhysicsWorld2D::MarkMass(Rigidbody2D& rb) {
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
    body->ResetMassData();
    if (body->GetType() != b2_dynamicBody || rb._useAutoMass) return;
    b2MassData md;
    body->GetMassData(&md);
    const float target = std::clamp(FiniteOr(rb._mass, 1.0f), 1e-4f, 1e6f);
    const float cc = b2Dot(md.center, md.center);
    float inertiaAtCentre = md.I - md.mass * cc;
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
    if (!body || body->GetType() != b2_dynamicBody || !body->IsEnabled()) return;
    if (!Finite(force) || (point && !Finite(*point))) return;
    if (Locked()) {
        const bool atPoint = point != nullptr;
        const Vec2 at = point ? *point : Vec2{};
        Defer([this, weak = rb.weak_from_this(), force, atPoint, at, mode] {
            auto obj = weak.lock();
            if (auto* r = static_cast<Rigidbody2D*>(obj.get()); r && r->_rt.world == this)
                ApplyForce(*r, force, atPoint ? &at : nullptr, mode);
        });
        return;
    }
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
    body->SetAwake(awake);
}

void PhysicsWorld2D::Teleport(b2Body* body, const Pose& p) {
    body->SetTransform({p.x, p.y}, p.angle);
    if (body->GetType() != b2_staticBody) body->SetAwake(true);
    WakeTouching(body);
    if (body->GetType() == b2_staticBody) WakeOverlapping(body);
    ExpandBounds(body);
}

void PhysicsWorld2D::WakeTouching(b2Body* body) {
    for (b2ContactEdge* ce = body->GetContactList(); ce; ce = ce->next) ce->other->SetAwake(true);
}

void PhysicsWorld2D::WakeOverlapping(b2Body* body) {
    // A sleeping body does not notice a static shape that appears or moves into it.
    if (!body->IsEnabled()) return;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
            AabbQuery query([](b2Fixture* other) {
                b2Body* b = other->GetBody();
                if (b->GetType() == b2_dynamicBody && !b->IsAwake()) b->SetAwake(true);
            });
            _world->QueryAABB(&query, f->GetAABB(i));
        }
    }
}

// ---- Colliders ------------------------------------------------------------------------------------

void PhysicsWorld2D::AddCollider(Collider2D& c) {
    auto& r = c._rt;
    if (r.index >= 0) return;
    r.world = this;
    r.index = static_cast<int>(_colliders.size());
    r.needsAttach = true;
    r.shapeDirty = true;
    _colliders.push_back(&c);
    _colliderTransforms.push_back(&c.transform());
    _dirty = true;
}

void PhysicsWorld2D::RemoveCollider(Collider2D& c) {
    auto& r = c._rt;
    if (r.index < 0) return;
    Detach(c, EndMode::Definite);
    const int index = r.index;
    if (index < static_cast<int>(_colliders.size())) {
        _colliders[static_cast<size_t>(index)] = _colliders.back();
        _colliders[static_cast<size_t>(index)]->_rt.index = index;
        _colliders.pop_back();
        _colliderTransforms[static_cast<size_t>(index)] = _colliderTransforms.back();
        _colliderTransforms.pop_back();
    }
    r.index = -1;
    r.world = nullptr;
    r.needsAttach = true;
    r.shapeDirty = true;
}

Rigidbody2D* PhysicsWorld2D::FindBody(const Collider2D& c) {
    for (const Transform* t = &c.transform(); t; t = t->parent())
        if (auto* rb = t->gameObject().GetComponent<Rigidbody2D>()) return rb;
    return nullptr;
}

void PhysicsWorld2D::Attach(Collider2D& c) {
    auto& r = c._rt;
    Rigidbody2D* want = FindBody(c);
    if (r.body && ((want && want == r.rb) || (!want && r.ownBody))) {
        r.needsAttach = false;
        return;
    }
    if (Locked()) {
        _dirty = true;
        return;
    }
    Detach(c, EndMode::Suspect);
    if (want) {
        EnsureBody(*want);
        if (!want->_rt.body) return;
        r.rb = want;
        r.body = want->_rt.body;
        want->_rt.colliders.push_back(&c);
    } else {
        const Pose p = PoseOf(c.transform());
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position.Set(p.x, p.y);
        def.angle = p.angle;
        r.body = _world->CreateBody(&def);
        r.ownBody = true;
        r.ownX = p.x;
        r.ownY = p.y;
        r.ownAngle = p.angle;
    }
    r.shapeDirty = true;
    r.needsAttach = false;
}

void PhysicsWorld2D::ForgetPairsOf(const Collider2D& c) {
    for (auto& [key, p] : _pairs) {
        if (p.a.get() != &c && p.b.get() != &c) continue;
        if (p.count == 0 && !p.suspect) continue;
        p.count = 0;
        p.suspect = false;
        if (p.touching) QueueExit(key, p, _events);
    }
}

void PhysicsWorld2D::DestroyFixtures(Collider2D& c, EndMode mode) {
    auto& r = c._rt;
    r.hasShape = false;
    if (r.fixtures.empty() || !r.body) {
        r.fixtures.clear();
        return;
    }
    if (Locked()) {
        // Box2D cannot change now: forget the contacts and drop the fixtures after the step.
        ForgetPairsOf(c);
        for (b2Fixture* f : r.fixtures) f->GetUserData().pointer = 0;
        Defer([body = r.body, fixtures = r.fixtures] {
            for (b2Fixture* f : fixtures) body->DestroyFixture(f);
        });
        r.fixtures.clear();
        return;
    }
    WakeTouching(r.body);
    if (r.body->GetType() != b2_staticBody) r.body->SetAwake(true);
    const EndMode saved = _endMode;
    _endMode = mode;
    for (b2Fixture* f : r.fixtures) r.body->DestroyFixture(f);
    _endMode = saved;
    r.fixtures.clear();
}

void PhysicsWorld2D::Detach(Collider2D& c, EndMode mode) {
    auto& r = c._rt;
    if (r.body) {
        DestroyFixtures(c, mode);
        if (r.ownBody) {
            if (Locked()) Defer([this, body = r.body] { _world->DestroyBody(body); });
            else _world->DestroyBody(r.body);
        }
    }
    if (r.rb) {
        std::erase(r.rb->_rt.colliders, &c);
        if (r.rb->_rt.body) MarkMass(*r.rb);
    }
    r.rb = nullptr;
    r.body = nullptr;
    r.ownBody = false;
    r.hasShape = false;
}

Collider2D::Affine PhysicsWorld2D::ShapeMap(Collider2D& c) const {
    const Transform& ct = c.transform();
    const Matrix4x4 m = ct.localToWorldMatrix();
    const Transform& bt = c._rt.rb ? c._rt.rb->transform() : ct;
    const Pose p = PoseOf(bt);
    const float cs = std::cos(p.angle), sn = std::sin(p.angle);
    // Rotate the projected world map by -angle into the body frame.
    Collider2D::Affine a;
    a.a = cs * m(0, 0) + sn * m(1, 0);
    a.b = cs * m(0, 1) + sn * m(1, 1);
    a.c = -sn * m(0, 0) + cs * m(1, 0);
    a.d = -sn * m(0, 1) + cs * m(1, 1);
    const float dx = m(0, 3) - p.x, dy = m(1, 3) - p.y;
    a.tx = cs * dx + sn * dy;
    a.ty = -sn * dx + cs * dy;
    return a;
}

void PhysicsWorld2D::UpdateShape(Collider2D& c, bool force) {
    auto& r = c._rt;
    if (!r.body || Locked()) return;
    const Collider2D::Affine map = ShapeMap(c);
    if (!force && r.hasShape && Near(map, r.shape)) return;
    r.shapeDirty = false;
    DestroyFixtures(c, EndMode::Suspect);
    BuildFixtures(c, map);
    r.shape = map;
    r.hasShape = true;
}

void PhysicsWorld2D::BuildFixtures(Collider2D& c, const Collider2D::Affine& map) {
    auto& r = c._rt;
    std::vector<Collider2D::ShapeDesc> shapes;
    c.BuildShapes(map, shapes);
    b2FixtureDef def;
    def.density = std::max(0.0f, FiniteOr(c._density, 0.0f));
    def.friction = std::max(0.0f, FiniteOr(c._material.friction, 0.0f));
    def.restitution = std::max(0.0f, FiniteOr(c._material.bounciness, 0.0f));
    def.isSensor = c._isTrigger;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    r.layer = c.gameObject().layer();
    bool degenerate = false;
    for (auto& s : shapes) {
        if (s.circle) {
            if (!Finite(s.center) || !std::isfinite(s.radius)) {
                degenerate = true;
                continue;
            }
            b2CircleShape circle;
            circle.m_p = ToB2(s.center);
            circle.m_radius = std::max(0.0f, s.radius);
            def.shape = &circle;
            r.fixtures.push_back(r.body->CreateFixture(&def));
            continue;
        }
        std::vector<std::vector<b2Vec2>> pieces;
        if (!ConvexPieces(s.points, pieces)) {
            degenerate = true;
            continue;
        }
        for (auto& piece : pieces) {
            b2PolygonShape poly;
            poly.Set(piece.data(), static_cast<int32>(piece.size()));
            if (s.rounding > 0.0f && std::isfinite(s.rounding)) poly.m_radius = s.rounding;
            def.shape = &poly;
            r.fixtures.push_back(r.body->CreateFixture(&def));
        }
    }
    if (degenerate && !r.warned) {
        r.warned = true;
        Log::Warning("The 2D collider on '" + c.gameObject().name() +
                     "' has no area (a zero size or scale); that shape is left out of the physics");
    }
    if (r.rb) MarkMass(*r.rb);
    if (r.body->GetType() != b2_staticBody) r.body->SetAwake(true);
    else WakeOverlapping(r.body);
    ExpandBounds(r.body);
}

void PhysicsWorld2D::Refilter(Collider2D& c) {
    auto& r = c._rt;
    if (!r.body || Locked()) return;
    for (b2Fixture* f : r.fixtures) f->Refilter();
    if (r.body->GetType() != b2_staticBody) r.body->SetAwake(true);
    WakeTouching(r.body);
    if (r.body->GetType() == b2_staticBody) WakeOverlapping(r.body);
}

bool PhysicsWorld2D::InSimulation(const Collider2D& c) const {
    const auto& r = c._rt;
    return c.IsAlive() && r.index >= 0 && r.body && r.body->IsEnabled() && !r.fixtures.empty();
}

// ---- Sync -----------------------------------------------------------------------------------------

void PhysicsWorld2D::SyncTransforms() { Sync(false); }

void PhysicsWorld2D::Sync(bool full) {
    if (_syncing || _tearingDown || Locked()) return;
    _syncing = true;
    RunDeferred();
    // Without a pending change only moved transforms need a look (queries come often); the
    // step's sync also looks at every collider's layer.
    full = full || _dirty;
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
        Transform& t = rb.transform();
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
    if (full) _refilterLayers = 0;

    if (!_massDirty.empty()) {
        auto dirty = std::move(_massDirty);
        _massDirty.clear();
        for (auto* rb : dirty)
            if (rb->_rt.massDirty) ApplyMass(*rb);
    }
    for (auto* t : _synced) t->hasChanged = false;
    _synced.clear();
    _syncedEpoch = Transform::ChangeEpoch();
    _syncing = false;
}

// ---- Step -----------------------------------------------------------------------------------------

void PhysicsWorld2D::FixedStep(float dt) {
    if (_tearingDown || !(dt > 0.0f) || !std::isfinite(dt)) return;
    Sync(true);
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

    std::vector<Event> events;
    ResolveSuspects(events);
    events.reserve(events.size() + _events.size());
    for (auto& e : _events) events.push_back(std::move(e));
    _events.clear();
    Dispatch(std::move(events));
}

void PhysicsWorld2D::ApplyEffectors() {
    if (_effectors.empty()) return;
    const auto effectors = _effectors;
    std::vector<b2Body*> pushed;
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
        for (Collider2D* zone : e->gameObject().GetComponents<Collider2D>()) {
            if (!zone->_isTrigger || !InSimulation(*zone)) continue;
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
    for (auto* rb : _bodies) {
        auto& r = rb->_rt;
        b2Body* body = r.body;
        if (!r.active || !body->IsEnabled() || body->GetType() == b2_staticBody) continue;
        const b2Vec2 pos = body->GetPosition();
        const float angle = body->GetAngle();
        const bool moved = pos.x != r.synced.x || pos.y != r.synced.y;
        const bool turned = angle != r.synced.angle;
        if (!moved && !turned) continue;
        Transform& t = rb->transform();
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

// ---- Contacts -------------------------------------------------------------------------------------

std::weak_ptr<Object> PhysicsWorld2D::WeakBody(const Collider2D& c) {
    if (!c._rt.rb) return {};
    return c._rt.rb->weak_from_this();
}

void PhysicsWorld2D::FillContact(Event& e, b2Contact* contact, bool swapped) {
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    const int n = std::clamp(contact->GetManifold()->pointCount, 0, 2);
    e.pointCount = n;
    for (int i = 0; i < n; ++i) {
        e.points[i] = FromB2(wm.points[i]);
        e.separations[i] = wm.separations[i];
    }
    const Vec2 normal = FromB2(wm.normal);
    e.normalAB = swapped ? -normal : normal;
    b2Body* bodyA = contact->GetFixtureA()->GetBody();
    b2Body* bodyB = contact->GetFixtureB()->GetBody();
    const b2Vec2 at = n > 0 ? wm.points[0] : 0.5f * (bodyA->GetWorldCenter() + bodyB->GetWorldCenter());
    const Vec2 vba = FromB2(bodyB->GetLinearVelocityFromWorldPoint(at) - bodyA->GetLinearVelocityFromWorldPoint(at));
    e.velocityBA = swapped ? -vba : vba;
}

void PhysicsWorld2D::OnBeginContact(b2Contact* contact) {
    Collider2D* ca = ColliderOf(contact->GetFixtureA());
    Collider2D* cb = ColliderOf(contact->GetFixtureB());
    if (!ca || !cb || ca == cb) return;
    const bool swapped = ca->GetInstanceID() > cb->GetInstanceID();
    Collider2D* a = swapped ? cb : ca;
    Collider2D* b = swapped ? ca : cb;
    const uint64_t key = PairKey(a, b);
    auto [it, inserted] = _pairs.try_emplace(key);
    PairState& p = it->second;
    if (inserted) {
        p.a = SharedOf(a);
        p.b = SharedOf(b);
    }
    const bool sensor = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    if (++p.count != 1) return;
    if (p.suspect) {
        p.suspect = false;
        if (p.sensor == sensor) return; // still touching after a rebuild: nothing to report
        QueueExit(key, p, _events);     // a trigger became solid or the other way round
    }
    if (p.touching) return;
    p.touching = true;
    p.sensor = sensor;
    Event e;
    e.enter = true;
    e.sensor = sensor;
    e.key = key;
    e.a = p.a;
    e.b = p.b;
    e.rbA = WeakBody(*a);
    e.rbB = WeakBody(*b);
    if (!sensor) FillContact(e, contact, swapped);
    ++p.pending;
    _events.push_back(std::move(e));
}

void PhysicsWorld2D::OnEndContact(b2Contact* contact) {
    Collider2D* ca = ColliderOf(contact->GetFixtureA());
    Collider2D* cb = ColliderOf(contact->GetFixtureB());
    if (!ca || !cb || ca == cb) return;
    const uint64_t key = PairKey(ca, cb);
    auto it = _pairs.find(key);
    if (it == _pairs.end()) return;
    PairState& p = it->second;
    if (p.count == 0 || --p.count != 0 || !p.touching) return;
    if (!_inStep && _endMode == EndMode::Suspect) {
        if (!p.suspect) {
            p.suspect = true;
            _suspects.push_back(key);
        }
        return;
    }
    QueueExit(key, p, _events);
}

void PhysicsWorld2D::QueueExit(uint64_t key, PairState& p, std::vector<Event>& into) {
    p.touching = false;
    Event e;
    e.enter = false;
    e.sensor = p.sensor;
    e.key = key;
    e.a = p.a;
    e.b = p.b;
    e.rbA = WeakBody(*p.a);
    e.rbB = WeakBody(*p.b);
    const b2Body* ba = p.a->_rt.body;
    const b2Body* bb = p.b->_rt.body;
    const Vec2 va = ba ? FromB2(ba->GetLinearVelocity()) : Vec2{};
    const Vec2 vb = bb ? FromB2(bb->GetLinearVelocity()) : Vec2{};
    e.velocityBA = vb - va;
    ++p.pending;
    into.push_back(std::move(e));
}

void PhysicsWorld2D::ResolveSuspects(std::vector<Event>& into) {
    auto keys = std::move(_suspects);
    _suspects.clear();
    for (uint64_t key : keys) {
        auto it = _pairs.find(key);
        if (it == _pairs.end()) continue;
        PairState& p = it->second;
        if (!p.suspect) continue;
        p.suspect = false;
        if (p.count == 0 && p.touching) QueueExit(key, p, into);
    }
}

void PhysicsWorld2D::EraseIfIdle(uint64_t key) {
    auto it = _pairs.find(key);
    if (it == _pairs.end()) return;
    const PairState& p = it->second;
    if (p.count == 0 && !p.touching && !p.delivered && !p.suspect && p.pending == 0) _pairs.erase(it);
}

void PhysicsWorld2D::Dispatch(std::vector<Event> events) {
    for (auto& e : events) {
        auto it = _pairs.find(e.key);
        if (it == _pairs.end()) continue;
        PairState& p = it->second;
        --p.pending;
        if (e.enter) {
            // Dropped when either collider left the simulation earlier in this dispatch (or
            // since the step); its exit is then dropped too.
            if (InSimulation(*e.a) && InSimulation(*e.b)) {
                p.delivered = true;
                p.enterStep = _stepCount;
                Deliver(e, true, false);
            }
        } else if (p.delivered) {
            p.delivered = false;
            Deliver(e, false, false);
        }
        EraseIfIdle(e.key);
    }
    DispatchStays();
}

void PhysicsWorld2D::DispatchStays() {
    // Pair nodes stay put while the callbacks run: only the event loop erases pairs.
    std::vector<std::pair<uint64_t, PairState*>> stays;
    for (auto& [key, p] : _pairs)
        if (p.delivered && p.count > 0 && !p.suspect && p.enterStep < _stepCount) stays.emplace_back(key, &p);
    for (auto [key, pp] : stays) {
        PairState& p = *pp;
        if (!p.delivered || p.count == 0 || p.suspect) continue;
        if (!InSimulation(*p.a) || !InSimulation(*p.b)) continue;
        if (!p.a->_rt.body->IsAwake() && !p.b->_rt.body->IsAwake()) continue;
        Event e;
        e.enter = false;
        e.sensor = p.sensor;
        e.key = key;
        e.a = p.a;
        e.b = p.b;
        e.rbA = WeakBody(*p.a);
        e.rbB = WeakBody(*p.b);
        if (!p.sensor) {
            for (b2ContactEdge* ce = p.a->_rt.body->GetContactList(); ce; ce = ce->next) {
                b2Contact* contact = ce->contact;
                if (!contact->IsTouching()) continue;
                Collider2D* ca = ColliderOf(contact->GetFixtureA());
                Collider2D* cb = ColliderOf(contact->GetFixtureB());
                if (ca == p.a.get() && cb == p.b.get()) FillContact(e, contact, false);
                else if (ca == p.b.get() && cb == p.a.get()) FillContact(e, contact, true);
                else continue;
                break;
            }
        }
        Deliver(e, false, true);
    }
}

namespace {

enum class Phase { Enter, Stay, Exit };

// Calls `fn` on every enabled component of the collider's object and of its body's object, each
// checked just before its call.
template <class F>
void ForEachReceiver(Collider2D& self, Rigidbody2D* body, const char* hook, F&& fn) {
    // A destroyed collider or body has no receivers left (its exits still reach the other side).
    GameObject* objects[2] = {self.IsDestroyed() ? nullptr : &self.gameObject(), nullptr};
    if (body && !body->IsDestroyed() && body->HasGameObject() && &body->gameObject() != objects[0])
        objects[1] = &body->gameObject();
    for (GameObject* go : objects) {
        if (!go) continue;
        const auto components = go->components(); // the dispatch holds them
        for (const auto& comp : components) {
            if (!comp->IsAlive() || !comp->isActiveAndEnabled()) continue;
            Lifecycle::Call(comp.get(), hook, [&] { fn(*comp); });
        }
    }
}

void SendTrigger(Collider2D& self, Rigidbody2D* body, Collider2D& other, Phase phase) {
    switch (phase) {
    case Phase::Enter:
        ForEachReceiver(self, body, "OnTriggerEnter2D", [&](Component& c) { c.OnTriggerEnter2D(other); });
        break;
    case Phase::Stay:
        ForEachReceiver(self, body, "OnTriggerStay2D", [&](Component& c) { c.OnTriggerStay2D(other); });
        break;
    case Phase::Exit:
        ForEachReceiver(self, body, "OnTriggerExit2D", [&](Component& c) { c.OnTriggerExit2D(other); });
        break;
    }
}

void SendCollision(Collider2D& self, Rigidbody2D* body, const Collision2D& collision, Phase phase) {
    switch (phase) {
    case Phase::Enter:
        ForEachReceiver(self, body, "OnCollisionEnter2D", [&](Component& c) { c.OnCollisionEnter2D(collision); });
        break;
    case Phase::Stay:
        ForEachReceiver(self, body, "OnCollisionStay2D", [&](Component& c) { c.OnCollisionStay2D(collision); });
        break;
    case Phase::Exit:
        ForEachReceiver(self, body, "OnCollisionExit2D", [&](Component& c) { c.OnCollisionExit2D(collision); });
        break;
    }
}

Rigidbody2D* LiveBody(const std::weak_ptr<Object>& weak, std::shared_ptr<Object>& hold) {
    hold = weak.lock();
    auto* rb = static_cast<Rigidbody2D*>(hold.get());
    return rb && rb->IsAlive() ? rb : nullptr;
}

} // namespace

void PhysicsWorld2D::Deliver(const Event& e, bool enter, bool stay) {
    const Phase phase = stay ? Phase::Stay : (enter ? Phase::Enter : Phase::Exit);
    Collider2D& a = *e.a;
    Collider2D& b = *e.b;
    std::shared_ptr<Object> holdA, holdB;
    Rigidbody2D* ra = LiveBody(e.rbA, holdA);
    Rigidbody2D* rb = LiveBody(e.rbB, holdB);
    if (e.sensor) {
        SendTrigger(a, ra, b, phase);
        SendTrigger(b, rb, a, phase);
        return;
    }
    auto make = [&](bool forA) {
        Collision2D col;
        col.collider = forA ? &b : &a;
        col.otherCollider = forA ? &a : &b;
        col.rigidbody = forA ? rb : ra;
        col.otherRigidbody = forA ? ra : rb;
        col.relativeVelocity = forA ? e.velocityBA : -e.velocityBA;
        const Vec2 normal = forA ? -e.normalAB : e.normalAB; // from the other towards the receiver
        for (int i = 0; i < e.pointCount; ++i) {
            ContactPoint2D cp;
            cp.point = e.points[i];
            cp.normal = normal;
            cp.separation = e.separations[i];
            cp.relativeVelocity = col.relativeVelocity;
            cp.collider = col.collider;
            cp.otherCollider = col.otherCollider;
            cp.rigidbody = col.rigidbody;
            cp.otherRigidbody = col.otherRigidbody;
            col.contacts.push_back(cp);
        }
        if (e.pointCount > 0) col.contactPoint = e.points[0];
        return col;
    };
    const Collision2D forA = make(true);
    SendCollision(a, ra, forA, phase);
    const Collision2D forB = make(false);
    SendCollision(b, rb, forB, phase);
}

bool PhysicsWorld2D::IsTouching(const Collider2D& a, const Collider2D& b) const {
    if (&a == &b) return false;
    auto it = _pairs.find(PairKey(&a, &b));
    return it != _pairs.end() && (it->second.count > 0 || it->second.suspect);
}

// ---- Effectors ------------------------------------------------------------------------------------

void PhysicsWorld2D::AddEffector(AreaEffector2D& e) {
    if (e._rt.index >= 0) return;
    e._rt.world = this;
    e._rt.index = static_cast<int>(_effectors.size());
    _effectors.push_back(&e);
}

void PhysicsWorld2D::RemoveEffector(AreaEffector2D& e) {
    const int index = e._rt.index;
    if (index < 0) return;
    // Keep the registration order (effectors are few).
    _effectors.erase(_effectors.begin() + index);
    for (size_t i = static_cast<size_t>(index); i < _effectors.size(); ++i) _effectors[i]->_rt.index = static_cast<int>(i);
    e._rt.index = -1;
    e._rt.world = nullptr;
}

// ---- Queries --------------------------------------------------------------------------------------

bool PhysicsWorld2D::FixtureContains(b2Fixture* f, Vec2 point) {
    if (f->TestPoint(ToB2(point))) return true;
    // Box2D's test ignores a polygon's rounding; a rounded box (edge radius) needs the distance.
    const b2Shape* shape = f->GetShape();
    if (shape->GetType() != b2Shape::e_polygon || shape->m_radius <= 1.5f * b2_polygonRadius) return false;
    b2CircleShape dot;
    dot.m_p = ToB2(point);
    dot.m_radius = 0.0f;
    b2Transform identity;
    identity.SetIdentity();
    return b2TestOverlap(&dot, 0, shape, 0, identity, f->GetBody()->GetTransform());
}

bool PhysicsWorld2D::Accepts(const Collider2D* c, uint32_t layerMask) const {
    return c && c->IsAlive() && c->_rt.index >= 0 && LayerMask::Contains(layerMask, c->gameObject().layer());
}

namespace {
void SortByCreation(std::vector<Collider2D*>& list) {
    std::sort(list.begin(), list.end(),
              [](const Collider2D* a, const Collider2D* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    list.erase(std::unique(list.begin(), list.end()), list.end());
}
} // namespace

std::vector<Collider2D*> PhysicsWorld2D::PointQuery(Vec2 point, uint32_t layerMask) {
    std::vector<Collider2D*> out;
    if (!Finite(point)) return out;
    AabbQuery query([&](b2Fixture* f) {
        Collider2D* c = ColliderOf(f);
        if (Accepts(c, layerMask) && FixtureContains(f, point)) out.push_back(c);
    });
    const Vec2 e{1e-5f, 1e-5f};
    _world->QueryAABB(&query, MakeAabb(point - e, point + e));
    SortByCreation(out);
    return out;
}

std::vector<Collider2D*> PhysicsWorld2D::OverlapPointAll(Vec2 point, uint32_t layerMask) {
    Sync(false);
    return PointQuery(point, layerMask);
}

std::vector<Collider2D*> PhysicsWorld2D::OverlapCircleAll(Vec2 point, float radius, uint32_t layerMask) {
    Sync(false);
    std::vector<Collider2D*> out;
    if (!Finite(point) || std::isnan(radius)) return out;
    if (radius <= 0.0f) return PointQuery(point, layerMask);
    if (!std::isfinite(radius) || radius > 1e7f) radius = std::max(1.0f, WorldReach(point));
    b2CircleShape circle;
    circle.m_p = ToB2(point);
    circle.m_radius = radius;
    b2Transform identity;
    identity.SetIdentity();
    AabbQuery query([&](b2Fixture* f) {
        Collider2D* c = ColliderOf(f);
        if (!Accepts(c, layerMask)) return;
        const b2Shape* shape = f->GetShape();
        const b2Transform& xf = f->GetBody()->GetTransform();
        for (int32 i = 0; i < shape->GetChildCount(); ++i) {
            if (b2TestOverlap(&circle, 0, shape, i, identity, xf)) {
                out.push_back(c);
                return;
            }
        }
    });
    const Vec2 r{radius, radius};
    _world->QueryAABB(&query, MakeAabb(point - r, point + r));
    SortByCreation(out);
    return out;
}

std::vector<RaycastHit2D> PhysicsWorld2D::CastRay(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask,
                                                  bool all) {
    Sync(false);
    std::vector<RaycastHit2D> hits;
    if (!Finite(origin) || !Finite(direction) || std::isnan(distance)) return hits;
    const Vec2 dir = direction.normalized();
    auto makeHit = [](Collider2D* c, Vec2 point, Vec2 normal, float dist, float fraction) {
        RaycastHit2D h;
        h.collider = c;
        h.rigidbody = c->_rt.rb && c->_rt.rb->IsAlive() ? c->_rt.rb : nullptr;
        h.point = point;
        h.normal = normal;
        h.distance = dist;
        h.fraction = fraction;
        return h;
    };

    // Colliders that contain the origin are hits at distance 0 (Box2D's ray cast misses them).
    const std::vector<Collider2D*> inside = PointQuery(origin, layerMask);
    for (Collider2D* c : inside) {
        hits.push_back(makeHit(c, origin, -dir, 0.0f, 0.0f));
        if (!all) return hits;
    }
    // A zero-length ray is that point query (Box2D asserts on it).
    if (dir.sqrMagnitude() == 0.0f || distance <= 0.0f) return hits;

    const float reach = WorldReach(origin);
    if (reach <= 0.0f) return hits;
    const float length = std::min(distance, reach);
    const b2Vec2 p1 = ToB2(origin);
    const b2Vec2 p2 = ToB2(origin + dir * length);
    if ((p2 - p1).LengthSquared() <= 0.0f) return hits;

    struct Found {
        Collider2D* c;
        Vec2 point, normal;
        float fraction;
    };
    std::vector<Found> found;
    RayQuery query([&](b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) -> float {
        Collider2D* c = ColliderOf(f);
        if (!Accepts(c, layerMask)) return -1.0f;
        if (std::find(inside.begin(), inside.end(), c) != inside.end()) return -1.0f;
        auto same = std::find_if(found.begin(), found.end(), [c](const Found& x) { return x.c == c; });
        if (same != found.end()) {
            if (fraction < same->fraction) *same = {c, FromB2(point), FromB2(normal), fraction};
        } else {
            found.push_back({c, FromB2(point), FromB2(normal), fraction});
        }
        return all ? 1.0f : fraction;
    });
    _world->RayCast(&query, p1, p2);
    std::sort(found.begin(), found.end(), [](const Found& x, const Found& y) {
        if (x.fraction != y.fraction) return x.fraction < y.fraction;
        return x.c->GetInstanceID() < y.c->GetInstanceID();
    });
    for (const Found& f : found) {
        hits.push_back(makeHit(f.c, f.point, f.normal, f.fraction * length, f.fraction));
        if (!all) break;
    }
    return hits;
}

RaycastHit2D PhysicsWorld2D::Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask) {
    auto hits = CastRay(origin, direction, distance, layerMask, false);
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<RaycastHit2D> PhysicsWorld2D::RaycastAll(Vec2 origin, Vec2 direction, float distance,
                                                     uint32_t layerMask) {
    return CastRay(origin, direction, distance, layerMask, true);
}

void PhysicsWorld2D::RecomputeBounds() {
    _boundsValid = true;
    _boundsEmpty = true;
    for (b2Body* body = _world->GetBodyList(); body; body = body->GetNext()) ExpandBounds(body);
}

void PhysicsWorld2D::ExpandBounds(b2Body* body) {
    if (!_boundsValid || !body->IsEnabled()) return;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
            const b2AABB& box = f->GetAABB(i);
            if (_boundsEmpty) {
                _boundsMin = FromB2(box.lowerBound);
                _boundsMax = FromB2(box.upperBound);
                _boundsEmpty = false;
                continue;
            }
            _boundsMin = Vec2::Min(_boundsMin, FromB2(box.lowerBound));
            _boundsMax = Vec2::Max(_boundsMax, FromB2(box.upperBound));
        }
    }
}

float PhysicsWorld2D::WorldReach(Vec2 origin) {
    if (!_boundsValid) RecomputeBounds();
    if (_boundsEmpty) return 0.0f;
    const float dx = std::max(std::fabs(origin.x - _boundsMin.x), std::fabs(origin.x - _boundsMax.x));
    const float dy = std::max(std::fabs(origin.y - _boundsMin.y), std::fabs(origin.y - _boundsMax.y));
    return std::sqrt(dx * dx + dy * dy) + 1.0f;
}

} // namespace Eng
