/*
 * Converts rotations between quaternions, Euler angles and axis-angle form, and inverts, compares
 * and interpolates them. Most results are computed in double through QuatD and rounded to float at
 * the end by ToFloat(). Slerp() and RotateTowards() both end in SlerpUnclamped(), which
 * renormalises its result. Degenerate input such as a zero axis or a zero quaternion yields the
 * identity or zero angles instead of NaN.
 */
#include "engine/math/Quat.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Eng {

namespace {

// Intermediate maths runs in double so that Euler round trips stay stable.
struct QuatD {
    double x, y, z, w;
};

QuatD Mul(const QuatD& a, const QuatD& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

constexpr double kDegToRad = std::numbers::pi / 180.0;
constexpr double kRadToDeg = 180.0 / std::numbers::pi;

Quat ToFloat(const QuatD& q) {
    return {static_cast<float>(q.x), static_cast<float>(q.y), static_cast<float>(q.z), static_cast<float>(q.w)};
}

// Degrees folded into [0, 360) after the conversion to float.
float WrapDegrees(double deg) {
    // fmod keeps the sign of its input, so -90 stays -90 here and the next line lifts it to 270.
    deg = std::fmod(deg, 360.0);
    if (deg < 0.0) deg += 360.0;
    float f = static_cast<float>(deg);
    // Rounding to float can land on 360: -1e-9 becomes 359.999999999 in double, then 360.0f, and
    // is folded to 0 to keep the range half-open.
    if (f >= 360.0f || f == 0.0f) f = 0.0f; // also turns -0 into 0
    return f;
}

} // namespace

Quat Quat::Euler(float xDeg, float yDeg, float zDeg) {
    const double hx = xDeg * kDegToRad * 0.5, hy = yDeg * kDegToRad * 0.5, hz = zDeg * kDegToRad * 0.5;
    const QuatD qx{std::sin(hx), 0, 0, std::cos(hx)};
    const QuatD qy{0, std::sin(hy), 0, std::cos(hy)};
    const QuatD qz{0, 0, std::sin(hz), std::cos(hz)};
    // The rightmost factor acts first, giving z, x, y. eulerAngles() reads its angles from a
    // matrix of the same order, so the two must change together.
    return ToFloat(Mul(Mul(qy, qx), qz));
}

Vec3 Quat::eulerAngles() const {
    double qx = x, qy = y, qz = z, qw = w;
    const double n = std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
    if (n < 1e-30) return {};
    // Dividing by the length lets a quaternion that has drifted from unit length still give
    // correct angles.
    qx /= n; qy /= n; qz /= n; qw /= n;

    // Elements of the rotation matrix R = Ry * Rx * Rz that the angles are read from.
    const double r00 = 1.0 - 2.0 * (qy * qy + qz * qz);
    const double r02 = 2.0 * (qx * qz + qw * qy);
    const double r10 = 2.0 * (qx * qy + qw * qz);
    const double r11 = 1.0 - 2.0 * (qx * qx + qz * qz);
    const double r12 = 2.0 * (qy * qz - qw * qx);
    const double r20 = 2.0 * (qx * qz - qw * qy);
    const double r22 = 1.0 - 2.0 * (qx * qx + qy * qy);

    const double sinX = std::clamp(-r12, -1.0, 1.0);
    // r10 and r11 are cos(x) times sin(z) and cos(z), so their hypotenuse is |cos(x)|. Being
    // non-negative, it keeps ex within -90 to 90 degrees.
    const double cosX = std::hypot(r10, r11);
    double ex, ey, ez;
    if (cosX > 1e-7) {
        ex = std::atan2(sinX, cosX);
        ey = std::atan2(r02, r22);
        ez = std::atan2(r10, r11);
    } else {
        // Looking straight up or down: only y - z (or y + z) is defined; keep it all in y.
        ex = sinX > 0 ? std::numbers::pi / 2 : -std::numbers::pi / 2;
        // At x = 90, -r20 and r00 are the sine and cosine of y - z, so Euler(90, 50, 20) reads
        // back as (90, 30, 0). At x = -90 they hold y + z instead.
        ey = std::atan2(-r20, r00);
        ez = 0.0;
    }
    return {WrapDegrees(ex * kRadToDeg), WrapDegrees(ey * kRadToDeg), WrapDegrees(ez * kRadToDeg)};
}

Quat Quat::AngleAxis(float deg, Vec3 axis) {
    const double ax = axis.x, ay = axis.y, az = axis.z;
    const double len = std::sqrt(ax * ax + ay * ay + az * az);
    if (len < 1e-6) return identity();
    const double h = deg * kDegToRad * 0.5;
    // Dividing by the axis length here normalises the axis within the same factor.
    const double s = std::sin(h) / len;
    return ToFloat({ax * s, ay * s, az * s, std::cos(h)});
}

Quat Quat::FromToRotation(Vec3 from, Vec3 to) {
    const Vec3 a = from.normalized(), b = to.normalized();
    if (a.sqrMagnitude() == 0.0f || b.sqrMagnitude() == 0.0f) return identity();
    const float d = Vec3::Dot(a, b);
    // Directions less than about 0.08 degrees apart count as equal.
    if (d >= 1.0f - 1e-6f) return identity();
    if (d <= -1.0f + 1e-6f) {
        // Opposite directions: half a turn about any axis perpendicular to `from`.
        Vec3 axis = Vec3::Cross(Vec3::right(), a);
        // The first cross product vanishes when `from` lies along x, so y serves as the helper
        // axis then.
        if (axis.sqrMagnitude() < 1e-6f) axis = Vec3::Cross(Vec3::up(), a);
        return AngleAxis(180.0f, axis);
    }
    const Vec3 c = Vec3::Cross(a, b);
    // The cross product has length sin(t) and w is 1 + cos(t), which is in the ratio sin(t/2) to
    // cos(t/2), so normalising yields the half-angle form without trigonometry. From right() to
    // up(), (0, 0, 1, 1) becomes (0, 0, 0.7071, 0.7071), a quarter turn about z.
    return Quat(c.x, c.y, c.z, 1.0f + d).Normalized();
}

Quat Quat::Inverse() const {
    const float n = Dot(*this, *this);
    if (n <= 0.0f || !std::isfinite(n)) return identity();
    // The conjugate over the squared length is the inverse for a non-unit quaternion too.
    return {-x / n, -y / n, -z / n, w / n};
}

Quat Quat::Normalized() const {
    const double n = std::sqrt(double(x) * x + double(y) * y + double(z) * z + double(w) * w);
    if (n < 1e-15 || !std::isfinite(n)) return identity();
    return ToFloat({x / n, y / n, z / n, w / n});
}

float Quat::Angle(const Quat& a, const Quat& b) {
    const float d = std::min(std::fabs(Dot(a, b)), 1.0f);
    // The dot product is the cosine of half the rotation angle, hence the factor 2. Rotations
    // closer than about 0.16 degrees report exactly 0, which RotateTowards() relies on.
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quat Quat::Slerp(const Quat& a, const Quat& b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

Quat Quat::SlerpUnclamped(const Quat& a, const Quat& b, float t) {
    QuatD p{a.x, a.y, a.z, a.w};
    QuatD q{b.x, b.y, b.z, b.w};
    double d = p.x * q.x + p.y * q.y + p.z * q.z + p.w * q.w;
    // q and -q are the same rotation; flipping one makes the path follow the shorter arc.
    if (d < 0.0) {
        q = {-q.x, -q.y, -q.z, -q.w};
        d = -d;
    }
    double s0, s1;
    // Nearly equal rotations would divide by a sine close to 0, so they are blended linearly; the
    // final Normalized() restores unit length.
    if (d > 0.9995) {
        s0 = 1.0 - t;
        s1 = t;
    } else {
        const double theta = std::acos(std::min(d, 1.0));
        const double sinTheta = std::sin(theta);
        s0 = std::sin((1.0 - t) * theta) / sinTheta;
        s1 = std::sin(t * theta) / sinTheta;
    }
    return ToFloat({p.x * s0 + q.x * s1, p.y * s0 + q.y * s1, p.z * s0 + q.z * s1, p.w * s0 + q.w * s1}).Normalized();
}

Quat Quat::RotateTowards(const Quat& from, const Quat& to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    // Snaps onto the target and keeps the division below from seeing 0.
    if (angle == 0.0f) return to;
    // With 90 degrees to go and a limit of 30, t is 1/3. A negative limit gives a negative t,
    // which turns away from `to`.
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegreesDelta / angle));
}

} // namespace Eng
