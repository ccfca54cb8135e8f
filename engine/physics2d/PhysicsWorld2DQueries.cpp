// Overlap and raycast queries of the physics world.
#include "engine/physics2d/PhysicsWorld2D.h"

#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/detail/Box2DHelpers.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace Eng {

using namespace PhysicsDetail;

namespace {

// Hands every fixture on the ray to `fn` (held by reference, so a cast allocates nothing).
template <class F>
class RayQuery : public b2RayCastCallback {
public:
    explicit RayQuery(F& fn) : _fn(fn) {}
    // Box2D steers the cast by the returned number: -1 skips this fixture, 0 ends the cast, a
    // fraction shortens the ray to that point, and 1 goes on with the ray unchanged.
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        return _fn(fixture, point, normal, fraction);
    }

private:
    F& _fn;
};

// Lends a scratch list kept in the world: taken empty (a nested use finds the member empty and
// grows one of its own), cleared and handed back with its storage at the end of the scope.
template <class T>
class Scratch {
public:
    explicit Scratch(std::vector<T>& home) : list(std::move(home)), _home(home) { list.clear(); }
    ~Scratch() {
        list.clear();
        // With nested uses the inner scope ends first and hands back its own storage; the outer
        // one then overwrites that, so the member ends up with the outer list's storage.
        _home = std::move(list);
    }
    // A copy would hand two lists back to the same home, so copying is ruled out.
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    std::vector<T> list;

private:
    std::vector<T>& _home;
};

b2AABB MakeAabb(Vec2 lower, Vec2 upper) {
    b2AABB box;
    box.lowerBound = ToB2(lower);
    box.upperBound = ToB2(upper);
    return box;
}

} // namespace

// ---- Queries --------------------------------------------------------------------------------------

bool PhysicsWorld2D::FixtureContains(b2Fixture* f, Vec2 point) {
    if (f->TestPoint(ToB2(point))) return true;
    // Box2D's test ignores a polygon's rounding; a rounded box (edge radius) needs the distance.
    const b2Shape* shape = f->GetShape();
    // BuildFixtures leaves m_radius at b2_polygonRadius unless a shape asks for rounding. The
    // factor 1.5 keeps those plain polygons out of the slower test, and for circles the answer of
    // TestPoint is final.
    if (shape->GetType() != b2Shape::e_polygon || shape->m_radius <= 1.5f * b2_polygonRadius) return false;
    b2CircleShape dot;
    dot.m_p = ToB2(point);
    // A circle of radius 0 is just the point, so the overlap test compares its distance to the
    // polygon's core with m_radius. A box reaching to x = 1 with a radius of 0.2 contains x = 1.15
    // but not x = 1.25.
    dot.m_radius = 0.0f;
    b2Transform identity;
    identity.SetIdentity();
    return b2TestOverlap(&dot, 0, shape, 0, identity, f->GetBody()->GetTransform());
}

bool PhysicsWorld2D::Accepts(const Collider2D* c, uint32_t layerMask) const {
    // The null test has to come first. An index below zero means the collider is not registered
    // with a world: RemoveCollider sets it to -1.
    return c && c->IsAlive() && c->_rt.index >= 0 && LayerMask::Contains(layerMask, c->gameObject().layer());
}

namespace {
// A collider made of several fixtures can be pushed once for each of them. Sorting by instance ID
// brings the repeats together, which std::unique needs because it drops only neighbours. It also
// makes the result independent of the order in which the tree reports fixtures.
void SortByCreation(std::vector<Collider2D*>& list) {
    std::sort(list.begin(), list.end(),
              [](const Collider2D* a, const Collider2D* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    list.erase(std::unique(list.begin(), list.end()), list.end());
}
} // namespace

// Does not sync, so callers do that first. A non-finite point leaves `out` empty.
void PhysicsWorld2D::PointQuery(Vec2 point, uint32_t layerMask, std::vector<Collider2D*>& out) {
    out.clear();
    if (!Finite(point)) return;
    auto visit = [&](b2Fixture* f) {
        Collider2D* c = ColliderOf(f);
        if (Accepts(c, layerMask) && FixtureContains(f, point)) out.push_back(c);
    };
    AabbQuery query(visit);
    const Vec2 e{1e-5f, 1e-5f};
    // The tree compares enlarged boxes and so yields mere candidates; FixtureContains makes the
    // exact decision inside `visit`.
    _world->QueryAABB(&query, MakeAabb(point - e, point + e));
    SortByCreation(out);
}

std::vector<Collider2D*> PhysicsWorld2D::OverlapPointAll(Vec2 point, uint32_t layerMask) {
    // Pending transform and shape changes have to reach Box2D before the query. While the world is
    // locked or a sync is running, Sync returns at once and the query sees the bodies as they are.
    Sync(false);
    std::vector<Collider2D*> out;
    PointQuery(point, layerMask, out);
    return out;
}

Collider2D* PhysicsWorld2D::OverlapPoint(Vec2 point, uint32_t layerMask) {
    Sync(false);
    Scratch<Collider2D*> found(_scratchColliders);
    PointQuery(point, layerMask, found.list);
    // The list is sorted, so with several overlaps the collider with the lowest instance ID is
    // returned.
    return found.list.empty() ? nullptr : found.list.front();
}

std::vector<Collider2D*> PhysicsWorld2D::OverlapCircleAll(Vec2 point, float radius, uint32_t layerMask) {
    Sync(false);
    std::vector<Collider2D*> out;
    CircleQuery(point, radius, layerMask, out);
    return out;
}

void PhysicsWorld2D::OverlapCircleAll(Vec2 point, float radius, std::vector<Collider2D*>& results, uint32_t layerMask) {
    Sync(false);
    // Whatever `results` held is cleared by the query, so a caller can reuse one vector and its
    // storage.
    CircleQuery(point, radius, layerMask, results);
}

Collider2D* PhysicsWorld2D::OverlapCircle(Vec2 point, float radius, uint32_t layerMask) {
    Sync(false);
    Scratch<Collider2D*> found(_scratchColliders);
    CircleQuery(point, radius, layerMask, found.list);
    return found.list.empty() ? nullptr : found.list.front();
}

void PhysicsWorld2D::CircleQuery(Vec2 point, float radius, uint32_t layerMask, std::vector<Collider2D*>& out) {
    out.clear();
    if (!Finite(point) || std::isnan(radius)) return;
    // Zero, negative and minus-infinite radii all become a point query.
    if (radius <= 0.0f) return PointQuery(point, layerMask, out);
    // An infinite or huge radius would give useless box corners. The distance to the farthest
    // corner of the world bounds still covers every fixture; the minimum of 1 keeps the circle
    // valid when the world is empty and the reach is 0.
    if (!std::isfinite(radius) || radius > 1e7f) radius = std::max(1.0f, WorldReach(point));
    b2CircleShape circle;
    circle.m_p = ToB2(point);
    circle.m_radius = radius;
    b2Transform identity;
    identity.SetIdentity();
    auto visit = [&](b2Fixture* f) {
        Collider2D* c = ColliderOf(f);
        if (!Accepts(c, layerMask)) return;
        const b2Shape* shape = f->GetShape();
        const b2Transform& xf = f->GetBody()->GetTransform();
        for (int32 i = 0; i < shape->GetChildCount(); ++i) {
            if (b2TestOverlap(&circle, 0, shape, i, identity, xf)) {
                out.push_back(c);
                // One overlapping child is enough, and leaving here avoids pushing the same
                // collider once per child.
                return;
            }
        }
    };
    AabbQuery query(visit);
    const Vec2 r{radius, radius};
    _world->QueryAABB(&query, MakeAabb(point - r, point + r));
    SortByCreation(out);
}

void PhysicsWorld2D::CastRay(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask, bool all,
                             std::vector<RaycastHit2D>& hits) {
    Sync(false);
    hits.clear();
    if (!Finite(origin) || !Finite(direction) || std::isnan(distance)) return;
    const Vec2 dir = direction.normalized();
    auto makeHit = [](Collider2D* c, Vec2 point, Vec2 normal, float dist, float fraction) {
        RaycastHit2D h;
        h.collider = c;
        // A hit carries the rigidbody only while it is alive; a collider on its own static body
        // reports null.
        h.rigidbody = c->_rt.rb && c->_rt.rb->IsAlive() ? c->_rt.rb : nullptr;
        h.point = point;
        h.normal = normal;
        h.distance = dist;
        h.fraction = fraction;
        return h;
    };

    // Colliders that contain the origin are hits at distance 0 (Box2D's ray cast misses them).
    Scratch<Collider2D*> insideList(_scratchInside);
    const std::vector<Collider2D*>& inside = insideList.list;
    PointQuery(origin, layerMask, insideList.list);
    for (Collider2D* c : inside) {
        // There is no surface point to report from inside a shape, so the hit takes the origin
        // itself and a normal that faces back along the ray.
        hits.push_back(makeHit(c, origin, -dir, 0.0f, 0.0f));
        if (!all) return;
    }
    // A zero-length ray is that point query (Box2D asserts on it).
    if (dir.sqrMagnitude() == 0.0f || distance <= 0.0f) return;

    const float reach = WorldReach(origin);
    if (reach <= 0.0f) return;
    // Nothing lies beyond the reach, so cutting the ray there loses no hit and turns an infinite
    // distance into a finite end point.
    const float length = std::min(distance, reach);
    const b2Vec2 p1 = ToB2(origin);
    const b2Vec2 p2 = ToB2(origin + dir * length);
    // Far from the world origin, adding a short offset can round back to the same point, which
    // would again be a zero-length ray.
    if ((p2 - p1).LengthSquared() <= 0.0f) return;

    using Found = RayFound;
    Scratch<Found> foundList(_scratchFound);
    std::vector<Found>& found = foundList.list;
    auto visit = [&](b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) -> float {
        Collider2D* c = ColliderOf(f);
        if (!Accepts(c, layerMask)) return -1.0f;
        // These colliders already have their hit at distance 0; without this test another fixture
        // of the same collider could add a second one.
        if (std::find(inside.begin(), inside.end(), c) != inside.end()) return -1.0f;
        auto same = std::find_if(found.begin(), found.end(), [c](const Found& x) { return x.c == c; });
        // A collider gets one hit, the nearest among its fixtures. Box2D reports fixtures in tree
        // order, so a later report may be closer than the stored one.
        if (same != found.end()) {
            if (fraction < same->fraction) *same = {c, FromB2(point), FromB2(normal), fraction};
        } else {
            found.push_back({c, FromB2(point), FromB2(normal), fraction});
        }
        // For a single hit, returning the fraction clips the ray, so fixtures farther away are no
        // longer reported. For all hits the ray keeps its full length.
        return all ? 1.0f : fraction;
    };
    RayQuery query(visit);
    _world->RayCast(&query, p1, p2);
    // Orders the hits from near to far; equal fractions fall back to the instance ID, so the
    // result does not depend on the tree.
    std::sort(found.begin(), found.end(), [](const Found& x, const Found& y) {
        if (x.fraction != y.fraction) return x.fraction < y.fraction;
        return x.c->GetInstanceID() < y.c->GetInstanceID();
    });
    for (const Found& f : found) {
        // The fraction refers to `length`, the part that was cast: 0.25 of a length of 20 gives a
        // distance of 5.
        hits.push_back(makeHit(f.c, f.point, f.normal, f.fraction * length, f.fraction));
        if (!all) break;
    }
}

RaycastHit2D PhysicsWorld2D::Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask) {
    Scratch<RaycastHit2D> hits(_scratchHits);
    CastRay(origin, direction, distance, layerMask, false, hits.list);
    return hits.list.empty() ? RaycastHit2D{} : hits.list.front();
}

std::vector<RaycastHit2D> PhysicsWorld2D::RaycastAll(Vec2 origin, Vec2 direction, float distance,
                                                     uint32_t layerMask) {
    std::vector<RaycastHit2D> hits;
    CastRay(origin, direction, distance, layerMask, true, hits);
    return hits;
}

void PhysicsWorld2D::RecomputeBounds() {
    // Has to be set before the loop, since ExpandBounds does nothing while the bounds are invalid.
    _boundsValid = true;
    _boundsEmpty = true;
    for (b2Body* body = _world->GetBodyList(); body; body = body->GetNext()) ExpandBounds(body);
}

void PhysicsWorld2D::ExpandBounds(b2Body* body) {
    // Invalid bounds are rebuilt as a whole by the next WorldReach, so growing them is pointless.
    // A disabled body has no boxes in the broad phase, and GetAABB must not be asked for them.
    if (!_boundsValid || !body->IsEnabled()) return;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
            const b2AABB& box = f->GetAABB(i);
            // The first box seeds the bounds, because merging with leftover values could stretch
            // them too far.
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
    // Takes the farther side on each axis, which gives the farthest corner. With x from -2 to 3, y
    // from 0 to 4 and the origin at (0, 0), dx is 3 and dy is 4, so the reach is 5 plus a margin
    // of 1.
    const float dx = std::max(std::fabs(origin.x - _boundsMin.x), std::fabs(origin.x - _boundsMax.x));
    const float dy = std::max(std::fabs(origin.y - _boundsMin.y), std::fabs(origin.y - _boundsMax.y));
    return std::sqrt(dx * dx + dy * dy) + 1.0f;
}

} // namespace Eng
