// Colliders in the physics world: attaching them to bodies and building their Box2D fixtures.
#include "engine/physics2d/PhysicsWorld2D.h"

#include "engine/core/detail/ScratchList.h"

#include "engine/log/Log.h"
#include "engine/physics2d/detail/Box2DHelpers.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Eng {

using namespace PhysicsDetail;

namespace {

// Positive when o, a, b turn left: (0,0), (1,0), (1,1) gives 1. Zero means the three points lie on
// one line.
float Cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Shoelace sum, positive for counterclockwise order. The modulo joins the last vertex to the
// first; the unit square sums to 2 and gives 1.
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
        // One non-finite point rejects the whole shape, since no sensible hull can include it.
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
    // The chain below relies on this order, by x and then by y.
    std::sort(pts.begin(), pts.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    // Andrew's monotone chain; collinear points are dropped.
    std::vector<Vec2> hull(2 * pts.size());
    size_t k = 0;
    // The lower chain, from left to right: the last point is taken off as long as it does not make
    // a left turn with the new one.
    for (size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    // The upper chain, from right to left. The limit `t` keeps the removal from eating into the
    // finished lower chain.
    for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && Cross(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0) --k;
        hull[k++] = pts[i - 1];
    }
    // The upper chain ends on the point the lower one began with, so the repeat is cut off. A unit
    // square stores five points and keeps four.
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
    // Every piece starts at vertex 0 and shares one more vertex with the next piece, so the pieces
    // meet along a diagonal without a gap. With ten vertices and a limit of eight, they are 0 to 7
    // and then 0, 7, 8, 9. The loop condition leaves at least two vertices besides vertex 0.
    for (size_t first = 1; first + 1 < n; first += b2_maxPolygonVertices - 2) {
        std::vector<b2Vec2> piece{all[0]};
        const size_t last = std::min(first + b2_maxPolygonVertices - 2, n - 1);
        for (size_t i = first; i <= last; ++i) piece.push_back(all[i]);
        if (Area(piece) > kMinArea) pieces.push_back(std::move(piece));
    }
    return !pieces.empty();
}

} // namespace

// ---- Colliders ------------------------------------------------------------------------------------

void PhysicsWorld2D::AddCollider(Collider2D& c) {
    auto& r = c._rt;
    // Adding a registered collider again does nothing. A new one is only listed and queued here;
    // its body and fixtures are made when Sync reaches it.
    if (r.index >= 0) return;
    r.world = this;
    r.index = static_cast<int>(_colliders.size());
    r.needsAttach = true;
    r.shapeDirty = true;
    r.moved = false;
    _colliders.push_back(&c);
    // Runs parallel to _colliders under the same index, so both lists have to change together.
    _colliderTransforms.push_back(&c.transform());
    r.watch.self = &c;
    c.transform().AddWatcher(r.watch);
    // The index must be set by now, because QueueCollider ignores a collider whose index is
    // negative.
    QueueCollider(c);
}

void PhysicsWorld2D::RemoveCollider(Collider2D& c) {
    auto& r = c._rt;
    if (r.index < 0) return;
    // Takes the collider out of the dirty queue, so that a later sync does not visit it after its
    // removal.
    UnqueueCollider(c);
    r.watch.self = nullptr;
    if (Transform* t = r.watch.watched()) t->RemoveWatcher(r.watch);
    Detach(c, EndMode::Definite);
    const int index = r.index;
    if (index < static_cast<int>(_colliders.size())) {
        // The last collider fills the gap so that the list stays dense: removing index 1 of five
        // moves index 4 to 1. If the removed collider is itself the last, this writes its own
        // index back, so r.index may be set to -1 only afterwards.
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
    // The search starts at the collider's own object and goes up, so the nearest rigidbody wins.
    // Null means that the collider needs a static body of its own.
    for (const Transform* t = &c.transform(); t; t = t->parent())
        if (auto* rb = t->gameObject().GetComponent<Rigidbody2D>()) return rb;
    return nullptr;
}

void PhysicsWorld2D::Attach(Collider2D& c) {
    auto& r = c._rt;
    Rigidbody2D* want = FindBody(c);
    // Already on the right body, so the fixtures and their contacts are kept.
    if (r.body && ((want && want == r.rb) || (!want && r.ownBody))) {
        r.needsAttach = false;
        return;
    }
    if (Locked()) {
        // Bodies cannot change during the step. needsAttach stays set, so the queued collider is
        // tried again in a later sync.
        QueueCollider(c);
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
        // The pose is remembered so that SyncCollider can tell whether this static body has to
        // move.
        r.ownX = p.x;
        r.ownY = p.y;
        r.ownAngle = p.angle;
    }
    // Shapes are stored relative to the body, so a change of body always calls for new fixtures.
    r.shapeDirty = true;
    r.needsAttach = false;
}

void PhysicsWorld2D::ForgetPairsOf(const Collider2D& c) {
    for (auto& [key, p] : _pairs) {
        if (p.a.get() != &c && p.b.get() != &c) continue;
        // This pair has already ended, and a second exit must not be queued for it.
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
        // The fixtures live on until the deferred work runs, so their link back to the collider is
        // cut now.
        for (b2Fixture* f : r.fixtures) f->GetUserData().pointer = 0;
        // Body and fixtures are captured by value because the collider's own fields are reset
        // before this runs.
        Defer([body = r.body, fixtures = r.fixtures] {
            for (b2Fixture* f : fixtures) body->DestroyFixture(f);
        });
        r.fixtures.clear();
        return;
    }
    // Has to come before the fixtures go, as the contacts that lead to the neighbours disappear
    // with them.
    WakeTouching(r.body);
    if (r.body->GetType() != b2_staticBody) r.body->SetAwake(true);
    const EndMode saved = _endMode;
    // Box2D reports ended contacts from inside DestroyFixture, so the mode must be in place during
    // the loop. The earlier value is put back in case calls are nested.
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
            // Destroys only a body made for this collider; one that belongs to a rigidbody stays.
            // DestroyFixtures has deferred its work on the same body just before, so deferred work
            // must run in the order it was queued.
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
    // Without a rigidbody the collider's own transform is the frame. A pose holds position and
    // angle only, so any scale remains in the map and ends up in the shapes.
    const Transform& bt = c._rt.rb ? c._rt.rb->transform() : ct;
    const Pose p = PoseOf(bt);
    const float cs = std::cos(p.angle), sn = std::sin(p.angle);
    // Rotate the projected world map by -angle into the body frame.
    Collider2D::Affine a;
    a.a = cs * m(0, 0) + sn * m(1, 0);
    a.b = cs * m(0, 1) + sn * m(1, 1);
    a.c = -sn * m(0, 0) + cs * m(1, 0);
    a.d = -sn * m(0, 1) + cs * m(1, 1);
    // For a body at (2, 0) turned by 90 degrees and a collider at (2, 3), dx is 0 and dy is 3,
    // which gives tx = 3 and ty = 0.
    const float dx = m(0, 3) - p.x, dy = m(1, 3) - p.y;
    a.tx = cs * dx + sn * dy;
    a.ty = -sn * dx + cs * dy;
    return a;
}

void PhysicsWorld2D::UpdateShape(Collider2D& c, bool force) {
    auto& r = c._rt;
    // Leaves shapeDirty as it is, so the rebuild is still due at the next sync.
    if (!r.body || Locked()) return;
    const Collider2D::Affine map = ShapeMap(c);
    // A collider that moves along with its body keeps the same map, so its fixtures and contacts
    // survive.
    if (!force && r.hasShape && Near(map, r.shape)) return;
    r.shapeDirty = false;
    DestroyFixtures(c, EndMode::Suspect);
    BuildFixtures(c, map);
    r.shape = map;
    r.hasShape = true;
}

void PhysicsWorld2D::BuildFixtures(Collider2D& c, const Collider2D::Affine& map) {
    auto& r = c._rt;
    detail::ScratchList<Collider2D::ShapeDesc> shapeList; // re-enabled pooled colliders build here every frame
    std::vector<Collider2D::ShapeDesc>& shapes = shapeList.list;
    c.BuildShapes(map, shapes);
    b2FixtureDef def;
    def.density = std::max(0.0f, FiniteOr(c._density, 0.0f));
    def.friction = std::max(0.0f, FiniteOr(c._material.friction, 0.0f));
    def.restitution = std::max(0.0f, FiniteOr(c._material.bounciness, 0.0f));
    def.isSensor = c._isTrigger;
    // This is the way back from a fixture to its collider for queries and effectors.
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
            // CreateFixture clones the shape, so pointing at a local one is enough.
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
            // FixtureContains and the circle query take this radius into account; without rounding
            // the shape keeps Box2D's default.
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
    // A static body cannot be awake, so the bodies around it are woken instead and notice the new
    // shape.
    if (r.body->GetType() != b2_staticBody) r.body->SetAwake(true);
    else WakeOverlapping(r.body);
    // Keeps cached bounds valid for queries made before the next step.
    ExpandBounds(r.body);
}

void PhysicsWorld2D::Refilter(Collider2D& c) {
    auto& r = c._rt;
    if (!r.body || Locked()) return;
    // Box2D drops or creates the affected contacts during the next step; the bodies are woken
    // below so that sleepers react to it.
    for (b2Fixture* f : r.fixtures) f->Refilter();
    if (r.body->GetType() != b2_staticBody) r.body->SetAwake(true);
    WakeTouching(r.body);
    if (r.body->GetType() == b2_staticBody) WakeOverlapping(r.body);
}

bool PhysicsWorld2D::InSimulation(const Collider2D& c) const {
    const auto& r = c._rt;
    // A collider whose shapes were all degenerate has a body but no fixtures, and does not count
    // as simulated.
    return c.IsAlive() && r.index >= 0 && r.body && r.body->IsEnabled() && !r.fixtures.empty();
}

} // namespace Eng
