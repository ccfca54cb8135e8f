/*
 * Provides the 2D and 3D float vectors that the matrix, quaternion and rectangle code is built on,
 * with their arithmetic, interpolation and angle helpers. Both types are plain values passed by
 * copy, and the two sets of functions mirror each other. Near-zero lengths are caught before
 * dividing in normalisation, projection and angles, so those return zero instead of NaN. The
 * longer bodies come after the free operators, because several of them use those operators and
 * need them declared first.
 */
#pragma once
#include <cmath>
#include <iosfwd>

#include "engine/math/Mathf.h"

namespace Eng {

// Vectors in 32-bit float. == and != compare approximately: two vectors are equal when the
// distance between them is below 1e-5, so values that went through a rotation still compare
// equal to the exact ones.
struct Vec2 {
    float x = 0, y = 0;

    // An absolute length, not a relative one: a vector this short or shorter has no usable
    // direction for normalized().
    static constexpr float kNormalizeEpsilon = 1e-5f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    // Index 0 gives x and any other value gives y; there is no range check.
    float& operator[](int i) { return i == 0 ? x : y; }
    float operator[](int i) const { return i == 0 ? x : y; }

    // Avoids the square root, so it suits comparisons against a squared limit. Components beyond
    // about 1.8e19 overflow the square to infinity.
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Unit vector in the same direction; zero when the magnitude is below 1e-5.
    Vec2 normalized() const {
        const float m = magnitude();
        // Written as "greater than" so that a NaN length also falls through to the zero vector.
        // Callers can detect the failure with sqrMagnitude() == 0, as Quat::FromToRotation() does.
        return m > kNormalizeEpsilon ? Vec2(x / m, y / m) : Vec2();
    }
    void Normalize() { *this = normalized(); }

    constexpr Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    constexpr Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    // The factor is a copy, so v *= v.x scales both components by the old x.
    constexpr Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    constexpr Vec2& operator/=(float s) { x /= s; y /= s; return *this; }

    static constexpr Vec2 zero() { return {0, 0}; }
    static constexpr Vec2 one() { return {1, 1}; }
    static constexpr Vec2 up() { return {0, 1}; }
    static constexpr Vec2 down() { return {0, -1}; }
    static constexpr Vec2 right() { return {1, 0}; }
    static constexpr Vec2 left() { return {-1, 0}; }

    static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    // Subtracts by component because the free operator- is declared further down and is not
    // visible here.
    static float Distance(Vec2 a, Vec2 b) { return Vec2(a.x - b.x, a.y - b.y).magnitude(); }
    static Vec2 Lerp(Vec2 a, Vec2 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    // Extrapolates outside [0, 1]: from 2 to 6, t = 0.25 gives 3 and t = 1.5 gives 8. At t = 1
    // rounding may leave the result slightly off `b`.
    static constexpr Vec2 LerpUnclamped(Vec2 a, Vec2 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static constexpr Vec2 Scale(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
    static Vec2 Min(Vec2 a, Vec2 b) { return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)}; }
    static Vec2 Max(Vec2 a, Vec2 b) { return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)}; }
    // The vector rotated 90 degrees counter-clockwise.
    static constexpr Vec2 Perpendicular(Vec2 v) { return {-v.y, v.x}; }
    static Vec2 ClampMagnitude(Vec2 v, float maxLength);
    static Vec2 MoveTowards(Vec2 current, Vec2 target, float maxDistanceDelta);
    // Unsigned angle between the two directions in degrees, [0, 180]; 0 if either is ~zero.
    static float Angle(Vec2 from, Vec2 to);
    // Angle from `from` to `to` in degrees, positive counter-clockwise, [-180, 180].
    static float SignedAngle(Vec2 from, Vec2 to);
};

struct Vec3 {
    float x = 0, y = 0, z = 0;

    static constexpr float kNormalizeEpsilon = 1e-5f;

    constexpr Vec3() = default;
    // The default for z lets a position in the plane be written as Vec3(x, y).
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Explicit, so a Vec2 never widens silently and mixing the two types in one operator does not
    // compile.
    constexpr explicit Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}

    constexpr Vec2 xy() const { return {x, y}; }

    // Index 0 gives x, 1 gives y and any other value gives z, without a range check.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Unit vector in the same direction; zero when the magnitude is below 1e-5.
    Vec3 normalized() const {
        const float m = magnitude();
        return m > kNormalizeEpsilon ? Vec3(x / m, y / m, z / m) : Vec3();
    }
    void Normalize() { *this = normalized(); }

    constexpr Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr Vec3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }

    static constexpr Vec3 zero() { return {0, 0, 0}; }
    static constexpr Vec3 one() { return {1, 1, 1}; }
    static constexpr Vec3 up() { return {0, 1, 0}; }
    static constexpr Vec3 down() { return {0, -1, 0}; }
    static constexpr Vec3 right() { return {1, 0, 0}; }
    static constexpr Vec3 left() { return {-1, 0, 0}; }
    static constexpr Vec3 forward() { return {0, 0, 1}; }
    static constexpr Vec3 back() { return {0, 0, -1}; }

    static constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Perpendicular to both inputs, with length |a| |b| sin(angle), so parallel vectors give zero.
    // Order matters: right() x up() is forward(), and swapping them gives back().
    static constexpr Vec3 Cross(Vec3 a, Vec3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    // Component-wise product.
    static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(Vec3 a, Vec3 b) { return Vec3(a.x - b.x, a.y - b.y, a.z - b.z).magnitude(); }
    static Vec3 Lerp(Vec3 a, Vec3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static constexpr Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static Vec3 Min(Vec3 a, Vec3 b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    static Vec3 Max(Vec3 a, Vec3 b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
    static Vec3 ClampMagnitude(Vec3 v, float maxLength);
    static Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistanceDelta);
    // v projected onto the line along `onNormal`; zero when onNormal is ~zero.
    static Vec3 Project(Vec3 v, Vec3 onNormal);
    // Unsigned angle in degrees, [0, 180]; 0 if either is ~zero.
    static float Angle(Vec3 from, Vec3 to);
    // Angle in degrees, signed by the side of `axis` the rotation from -> to turns around.
    static float SignedAngle(Vec3 from, Vec3 to, Vec3 axis);
};

constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vec2 operator-(Vec2 a) { return {-a.x, -a.y}; }
constexpr Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
constexpr Vec2 operator*(float s, Vec2 a) { return {a.x * s, a.y * s}; }
constexpr Vec2 operator/(Vec2 a, float s) { return {a.x / s, a.y / s}; }
// The limit is 1e-5 squared, which saves the square root. Equality is not transitive: 0 and 0.8e-5
// match, 0.8e-5 and 1.6e-5 match, but 0 and 1.6e-5 do not, so it cannot back a hash or an
// ordering.
constexpr bool operator==(Vec2 a, Vec2 b) {
    const float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy < 1e-10f;
}
constexpr bool operator!=(Vec2 a, Vec2 b) { return !(a == b); }

constexpr Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
constexpr Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
constexpr Vec3 operator*(float s, Vec3 a) { return {a.x * s, a.y * s, a.z * s}; }
constexpr Vec3 operator/(Vec3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
// The tolerance does not grow with the values: near 1000 neighbouring floats are about 6e-5 apart,
// so components there must be identical to match. A vector holding NaN is unequal even to itself.
constexpr bool operator==(Vec3 a, Vec3 b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz < 1e-10f;
}
constexpr bool operator!=(Vec3 a, Vec3 b) { return !(a == b); }

// ---- out-of-line bodies (kept inline so the header stays self-contained) ----

inline Vec2 Vec2::ClampMagnitude(Vec2 v, float maxLength) {
    const float sq = v.sqrMagnitude();
    // Compares squares, so short vectors skip the square root, and a zero vector never reaches the
    // division when the limit is 0. (3, 4) limited to 2.5 has 25 > 6.25 and becomes (1.5, 2).
    if (sq > maxLength * maxLength) {
        const float m = std::sqrt(sq);
        return {v.x / m * maxLength, v.y / m * maxLength};
    }
    return v;
}

inline Vec2 Vec2::MoveTowards(Vec2 current, Vec2 target, float maxDistanceDelta) {
    const Vec2 d = target - current;
    const float sq = d.sqrMagnitude();
    // Returning `target` itself prevents overshoot and makes the arrival exact; the sq == 0 case
    // also avoids 0 / 0 below. The sign is tested separately because squaring would hide it: a
    // negative step must not count as reaching the target.
    if (sq == 0.0f || (maxDistanceDelta >= 0.0f && sq <= maxDistanceDelta * maxDistanceDelta)) return target;
    const float dist = std::sqrt(sq);
    // From (0, 0) to (3, 4) with a step of 1, the distance is 5 and the result is (0.6, 0.8). A
    // negative step moves away from the target.
    return current + d / dist * maxDistanceDelta;
}

inline float Vec2::Angle(Vec2 from, Vec2 to) {
    // One root of the product replaces two separate magnitudes.
    const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < 1e-15f) return 0.0f;
    // Rounding can push the cosine just past 1 for parallel vectors, where acos would return NaN.
    const float c = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(c) * Mathf::Rad2Deg;
}

inline float Vec2::SignedAngle(Vec2 from, Vec2 to) {
    // This is the z component of the 3D cross product, positive when `to` lies counter-clockwise
    // of `from`: right() to up() gives 1 and thus +90, the reverse gives -90. It is 0 for opposite
    // vectors, so the sign of 180 then depends on what Mathf::Sign returns for 0.
    const float sign = Mathf::Sign(from.x * to.y - from.y * to.x);
    return Angle(from, to) * sign;
}

inline Vec3 Vec3::ClampMagnitude(Vec3 v, float maxLength) {
    const float sq = v.sqrMagnitude();
    if (sq > maxLength * maxLength) {
        const float m = std::sqrt(sq);
        return v / m * maxLength;
    }
    return v;
}

inline Vec3 Vec3::MoveTowards(Vec3 current, Vec3 target, float maxDistanceDelta) {
    const Vec3 d = target - current;
    const float sq = d.sqrMagnitude();
    // Same arrival rule as the Vec2 version: land exactly on `target` once it is within a
    // non-negative step.
    if (sq == 0.0f || (maxDistanceDelta >= 0.0f && sq <= maxDistanceDelta * maxDistanceDelta)) return target;
    const float dist = std::sqrt(sq);
    return current + d / dist * maxDistanceDelta;
}

inline Vec3 Vec3::Project(Vec3 v, Vec3 onNormal) {
    const float sq = onNormal.sqrMagnitude();
    if (sq < 1e-30f) return zero();
    // Dividing by the squared length means onNormal need not be a unit vector: (3, 4, 0) onto (2,
    // 0, 0) gives 6 / 4 = 1.5 and the result (3, 0, 0).
    return onNormal * (Dot(v, onNormal) / sq);
}

inline float Vec3::Angle(Vec3 from, Vec3 to) {
    const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < 1e-15f) return 0.0f;
    // Keeps acos within its domain when rounding carries the ratio past 1 or -1.
    const float c = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(c) * Mathf::Rad2Deg;
}

inline float Vec3::SignedAngle(Vec3 from, Vec3 to, Vec3 axis) {
    const float unsignedAngle = Angle(from, to);
    const Vec3 c = Cross(from, to);
    // The axis supplies just the sign, so its length does not matter, and the angle is measured
    // between the vectors themselves, not their projections onto the plane across `axis`. From
    // right() to up() the cross product is forward(), so axis forward() gives 90 and back() gives
    // -90.
    return unsignedAngle * Mathf::Sign(Dot(axis, c));
}

// "(x, y)" / "(x, y, z)", for logs and test failure messages.
std::ostream& operator<<(std::ostream& os, Vec2 v);
std::ostream& operator<<(std::ostream& os, Vec3 v);

} // namespace Eng
