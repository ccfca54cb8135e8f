#pragma once
// Small Box2D conversions and helpers shared by the physics world's source files.
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace Eng::PhysicsDetail {

inline b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }
inline bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
inline float FiniteOr(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

inline Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

inline uint64_t PairKey(const Collider2D* a, const Collider2D* b) {
    uint32_t ia = static_cast<uint32_t>(a->GetInstanceID());
    uint32_t ib = static_cast<uint32_t>(b->GetInstanceID());
    if (ia > ib) std::swap(ia, ib);
    return (static_cast<uint64_t>(ia) << 32) | ib;
}

template <class T>
inline std::shared_ptr<T> SharedOf(T* obj) {
    return std::static_pointer_cast<T>(obj->shared_from_this());
}

inline b2BodyType ToB2Type(RigidbodyType2D type) {
    switch (type) {
    case RigidbodyType2D::Dynamic: return b2_dynamicBody;
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: break;
    }
    return b2_staticBody;
}

// Sign of the 2x2 XY part of a rotation: -1 when it mirrors the plane (a 180 degree turn about
// Y or X), so that a counter-clockwise turn in the world is a clockwise turn of its Euler z.
inline float MirrorSign(const Quat& q) {
    const float r00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    const float r01 = 2.0f * (q.x * q.y - q.w * q.z);
    const float r10 = 2.0f * (q.x * q.y + q.w * q.z);
    const float r11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    return (r00 * r11 - r01 * r10) < -1e-6f ? -1.0f : 1.0f;
}

inline bool Near(float a, float b) { return std::fabs(a - b) <= 1e-5f * (1.0f + std::fabs(a)); }
inline bool Near(const Collider2D::Affine& x, const Collider2D::Affine& y) {
    return Near(x.a, y.a) && Near(x.b, y.b) && Near(x.c, y.c) && Near(x.d, y.d) && Near(x.tx, y.tx) &&
           Near(x.ty, y.ty);
}

// Calls `fn` on every fixture whose box overlaps the query's (the callable is held by
// reference, so a query allocates nothing).
template <class F>
class AabbQuery : public b2QueryCallback {
public:
    explicit AabbQuery(F& fn) : _fn(fn) {}
    bool ReportFixture(b2Fixture* fixture) override {
        _fn(fixture);
        return true;
    }

private:
    F& _fn;
};

} // namespace Eng::PhysicsDetail
