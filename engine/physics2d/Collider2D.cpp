/*
 * Turns collider settings into shape primitives in body coordinates and answers questions about
 * the fixtures that stand for them. Most setters store the value and call MarkShapeDirty, which
 * queues the collider with its world, so that the rebuild waits for the next sync. Each shape
 * class supplies BuildShapes, which maps its local geometry through the given matrix. `bounds` and
 * OverlapPoint sync first and then read the live Box2D body. A null `_rt.world` means that there
 * is no world to notify, and the calls into it are skipped.
 */
#include "engine/physics2d/Collider2D.h"

#include "engine/physics2d/PhysicsWorld2D.h"
#include "engine/physics2d/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace Eng {
namespace {
bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
} // namespace

// ---- Collision2D ----------------------------------------------------------------------------------

GameObject& Collision2D::gameObject() const {
    if (!collider) throw MissingObjectError("The collision has no collider");
    return collider->gameObject();
}

Transform& Collision2D::transform() const { return gameObject().transform(); }

// ---- Collider2D -----------------------------------------------------------------------------------

float Collider2D::Affine::MaxScale() const {
    // The columns (a, c) and (b, d) are the images of the local x and y axes, so their lengths are
    // the axis scales whatever the rotation. A scale of (2, 3) turned by 90 degrees is a = 0, b =
    // -3, c = 2, d = 0 and gives 3.
    return std::max(std::sqrt(a * a + c * c), std::sqrt(b * b + d * d));
}

void Collider2D::Watch::OnTransformChanged() {
    // The world clears `self` when it is destroyed, so a late notification does nothing.
    if (self && self->_rt.world) self->_rt.world->OnColliderMoved(*self);
}

Collider2D::~Collider2D() {
    // The world lists colliders by raw pointer, so one destroyed while registered must leave the
    // list first.
    if (_rt.world) _rt.world->RemoveCollider(*this);
}

void Collider2D::OnEnable() { PhysicsWorld2D::Get().AddCollider(*this); }

void Collider2D::OnDisable() {
    if (_rt.world) _rt.world->RemoveCollider(*this);
}

void Collider2D::MarkShapeDirty() {
    // Set even when there is no world to queue in, so that a change made while disabled is still
    // recorded.
    _rt.shapeDirty = true;
    if (_rt.world) _rt.world->QueueCollider(*this);
}

void Collider2D::SetIsTrigger(bool value) {
    if (_isTrigger == value) return;
    _isTrigger = value;
    MarkShapeDirty();
}

void Collider2D::SetOffset(Vec2 offset) {
    // NaN or infinity would spread into every mapped point, so such a value is dropped and the old
    // offset stays.
    if (!Finite(offset)) return;
    _offset = offset;
    MarkShapeDirty();
}

void Collider2D::SetDensity(float density) {
    if (!std::isfinite(density)) return;
    _density = std::max(0.0f, density);
    MarkShapeDirty();
}

void Collider2D::SetMaterial(const PhysicsMaterial2D& material) {
    _material = material;
    MarkShapeDirty();
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    // The cached body is usable only while the collider is registered and no attachment is
    // pending. In that state nullptr means an own static body or a Rigidbody2D that is no longer
    // alive. Otherwise FindBody works out the answer from the object.
    if (_rt.index >= 0 && !_rt.needsAttach && _rt.body) return (_rt.rb && _rt.rb->IsAlive()) ? _rt.rb : nullptr;
    if (!HasGameObject()) return nullptr;
    return PhysicsWorld2D::FindBody(*this);
}

Rect Collider2D::bounds() const {
    // The sync may replace the body and its fixtures, so it has to come before they are read.
    if (_rt.world) _rt.world->SyncTransforms();
    if (!_rt.body || _rt.fixtures.empty()) {
        const Vec3 p = HasGameObject() ? transform().position() : Vec3{};
        return {p.x, p.y, 0.0f, 0.0f};
    }
    const b2Transform& xf = _rt.body->GetTransform();
    // Starting from inverted infinities lets the first point set both corners.
    Vec2 lo{Mathf::Infinity, Mathf::Infinity}, hi{-Mathf::Infinity, -Mathf::Infinity};
    auto grow = [&](b2Vec2 p, float r) {
        lo = Vec2::Min(lo, {p.x - r, p.y - r});
        hi = Vec2::Max(hi, {p.x + r, p.y + r});
    };
    for (b2Fixture* f : _rt.fixtures) {
        const b2Shape* shape = f->GetShape();
        if (shape->GetType() == b2Shape::e_circle) {
            const auto* circle = static_cast<const b2CircleShape*>(shape);
            grow(b2Mul(xf, circle->m_p), circle->m_radius);
        } else if (shape->GetType() == b2Shape::e_polygon) {
            // Growing the box of the bare vertices by the rounding radius gives the exact box of
            // the rounded polygon.
            const auto* poly = static_cast<const b2PolygonShape*>(shape);
            // The thin skin Box2D keeps around every polygon is not part of the shape.
            const float r = poly->m_radius > 1.5f * b2_polygonRadius ? poly->m_radius : 0.0f;
            for (int32 i = 0; i < poly->m_count; ++i) grow(b2Mul(xf, poly->m_vertices[i]), r);
        }
    }
    return Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
}

bool Collider2D::OverlapPoint(Vec2 point) const {
    if (!_rt.world || !Finite(point)) return false;
    _rt.world->SyncTransforms();
    // Tested after the sync, which can change the body.
    if (!_rt.body || !_rt.body->IsEnabled()) return false;
    for (b2Fixture* f : _rt.fixtures)
        if (PhysicsWorld2D::FixtureContains(f, point)) return true;
    return false;
}

bool Collider2D::IsTouching(const Collider2D& other) const {
    return _rt.world && _rt.world->IsTouching(*this, other);
}

// ---- Shapes ---------------------------------------------------------------------------------------

void BoxCollider2D::SetSize(Vec2 size) {
    if (!Finite(size)) return;
    _size = size;
    MarkShapeDirty();
}

void BoxCollider2D::SetEdgeRadius(float radius) {
    if (!std::isfinite(radius)) return;
    _edgeRadius = std::max(0.0f, radius);
    MarkShapeDirty();
}

void BoxCollider2D::BuildShapes(const Affine& m, std::vector<ShapeDesc>& out) const {
    // A negative size counts as its absolute value. With size (2, 1), offset (1, 0) and an
    // identity map the corners span (0, -0.5) to (2, 0.5).
    const float hx = std::fabs(_size.x) * 0.5f, hy = std::fabs(_size.y) * 0.5f;
    const Vec2 o = offset();
    ShapeDesc s;
    s.points = {m.Point(o + Vec2(-hx, -hy)), m.Point(o + Vec2(hx, -hy)), m.Point(o + Vec2(hx, hy)),
                m.Point(o + Vec2(-hx, hy))};
    // A primitive has a single rounding radius, so a non-uniform scale uses the larger axis:
    // radius 0.1 at scale (1, 3) becomes 0.3.
    s.rounding = _edgeRadius * m.MaxScale();
    out.push_back(std::move(s));
}

void CircleCollider2D::SetRadius(float radius) {
    if (!std::isfinite(radius)) return;
    _radius = std::max(0.0f, radius);
    MarkShapeDirty();
}

void CircleCollider2D::BuildShapes(const Affine& m, std::vector<ShapeDesc>& out) const {
    ShapeDesc s;
    s.circle = true;
    s.center = m.Point(offset());
    // The shape stays a true circle under a non-uniform scale: radius 0.5 at scale (2, -3) becomes
    // 1.5.
    s.radius = _radius * m.MaxScale();
    out.push_back(std::move(s));
}

PolygonCollider2D::PolygonCollider2D() : _points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}} {}

void PolygonCollider2D::SetPoints(std::vector<Vec2> points) {
    // All or nothing: one non-finite coordinate keeps the whole old outline.
    for (Vec2 p : points)
        if (!Finite(p)) return;
    _points = std::move(points);
    MarkShapeDirty();
}

void PolygonCollider2D::BuildShapes(const Affine& m, std::vector<ShapeDesc>& out) const {
    ShapeDesc s;
    const Vec2 o = offset();
    // The offset is added before the mapping, so it turns and scales with the object.
    for (Vec2 p : _points) s.points.push_back(m.Point(o + p));
    out.push_back(std::move(s));
}

void CapsuleCollider2D::SetSize(Vec2 size) {
    if (!Finite(size)) return;
    _size = size;
    MarkShapeDirty();
}

void CapsuleCollider2D::SetDirection(CapsuleDirection2D direction) {
    _direction = direction;
    MarkShapeDirty();
}

void CapsuleCollider2D::BuildShapes(const Affine& m, std::vector<ShapeDesc>& out) const {
    // Work with the scaled local axes in the body frame, so that a non-uniform scale stretches
    // the straight part and keeps the caps round.
    const Vec2 ax = m.Vector({1.0f, 0.0f}), ay = m.Vector({0.0f, 1.0f});
    const float sx = ax.magnitude(), sy = ay.magnitude();
    // A zero scale leaves no direction to normalize, so a unit axis stands in and avoids a
    // division by zero.
    const Vec2 ux = sx > 0.0f ? ax / sx : Vec2(1.0f, 0.0f);
    const Vec2 uy = sy > 0.0f ? ay / sy : Vec2(0.0f, 1.0f);
    const float width = std::fabs(_size.x) * sx, height = std::fabs(_size.y) * sy;
    const bool vertical = _direction == CapsuleDirection2D::Vertical;
    const float across = vertical ? width : height;
    const float along = vertical ? height : width;
    const Vec2 axis = vertical ? uy : ux;
    const Vec2 side = vertical ? ux : uy;
    const float r = across * 0.5f;
    // Distance from the centre to each cap's centre. A vertical capsule of size (0.5, 1) at scale
    // (1, 2) has r = 0.25 and half = 1 - 0.25 = 0.75, so its ends lie at 1 from the centre.
    const float half = along * 0.5f - r;
    const Vec2 center = m.Point(offset());
    auto circle = [&](Vec2 c) {
        ShapeDesc s;
        s.circle = true;
        s.center = c;
        s.radius = r;
        out.push_back(std::move(s));
    };
    // Without a real straight part the box would be degenerate or inverted. The same size and
    // scale with a horizontal direction give r = 1 and half = -0.75, hence one circle of radius 1.
    if (half <= 1e-4f) {
        circle(center);
        return;
    }
    ShapeDesc box;
    // The box stops at the cap centres; the circles added below supply the remaining r at each
    // end.
    box.points = {center + side * r + axis * half, center - side * r + axis * half, center - side * r - axis * half,
                  center + side * r - axis * half};
    out.push_back(std::move(box));
    circle(center + axis * half);
    circle(center - axis * half);
}

} // namespace Eng
