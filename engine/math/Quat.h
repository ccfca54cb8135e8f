#pragma once
#include <iosfwd>

#include "engine/math/Vec.h"

namespace Eng {

// Unit quaternion rotation (x, y, z imaginary, w real). Euler angles are in degrees and apply
// about z first, then x, then y (q = qy * qx * qz), so Euler(0, 180, 0) turns right() into left().
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quat identity() { return {0, 0, 0, 1}; }

    static Quat Euler(float xDeg, float yDeg, float zDeg);
    static Quat Euler(Vec3 deg) { return Euler(deg.x, deg.y, deg.z); }
    // Rotation by `deg` degrees about `axis` (need not be normalised); identity for a ~zero axis.
    static Quat AngleAxis(float deg, Vec3 axis);
    // Rotation that takes direction `from` onto direction `to`.
    static Quat FromToRotation(Vec3 from, Vec3 to);

    // Euler angles (degrees, each in [0, 360)) that Euler() maps back to this rotation.
    // x lies in [0, 90] or [270, 360); at x = +-90 the z angle is folded into y.
    Vec3 eulerAngles() const;

    Quat Inverse() const;
    static Quat Inverse(const Quat& q) { return q.Inverse(); }
    // Scaled to unit length; identity when the length is ~zero.
    Quat Normalized() const;
    Quat normalized() const { return Normalized(); }
    static Quat Normalize(const Quat& q) { return q.Normalized(); }

    static constexpr float Dot(const Quat& a, const Quat& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Angle in degrees between the two rotations, [0, 180].
    static float Angle(const Quat& a, const Quat& b);
    // Spherical interpolation, t clamped to [0, 1]; takes the shorter arc.
    static Quat Slerp(const Quat& a, const Quat& b, float t);
    static Quat SlerpUnclamped(const Quat& a, const Quat& b, float t);
    // Turns `from` towards `to` by at most maxDegreesDelta.
    static Quat RotateTowards(const Quat& from, const Quat& to, float maxDegreesDelta);
};

// Rotation `b` then rotation `a` (applying a * b to v equals a * (b * v)).
constexpr Quat operator*(const Quat& a, const Quat& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Rotates v by q.
constexpr Vec3 operator*(const Quat& q, Vec3 v) {
    const float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    return {(1.0f - (yy + zz)) * v.x + (xy - wz) * v.y + (xz + wy) * v.z,
            (xy + wz) * v.x + (1.0f - (xx + zz)) * v.y + (yz - wx) * v.z,
            (xz - wy) * v.x + (yz + wx) * v.y + (1.0f - (xx + yy)) * v.z};
}

inline Quat& operator*=(Quat& a, const Quat& b) { return a = a * b; }

// Same rotation up to float noise (q and -q are the same rotation).
inline bool operator==(const Quat& a, const Quat& b) { return std::fabs(Quat::Dot(a, b)) > 0.999999f; }
inline bool operator!=(const Quat& a, const Quat& b) { return !(a == b); }

std::ostream& operator<<(std::ostream& os, const Quat& q);

} // namespace Eng
