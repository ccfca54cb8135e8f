/*
 * Builds 4x4 transform matrices, applies them to points and directions, and multiplies, compares
 * and inverts them. A default-constructed matrix is the identity, so the builders write just the
 * entries they define, while zero() has to clear it first. Rotate() supplies the 3x3 part that
 * TRS() then scales and moves. Both determinant() and TryInverse() rest on Adjugate(), which works
 * in double, and inverse() wraps TryInverse(), turning a refusal into the zero matrix.
 */
#include "engine/math/Matrix4x4.h"

#include <cmath>

namespace Eng {

Matrix4x4 Matrix4x4::zero() {
    Matrix4x4 r;
    for (auto& row : r.m)
        for (float& v : row) v = 0.0f;
    return r;
}

// Gets T * R * S without multiplying matrices: a scale on the right multiplies column c of the
// rotation by scale component c, and a translation on the left just fills column 3. With no
// rotation, scale (2, 2, 2) and position (5, 0, 0), the point (1, 0, 0) goes to (7, 0, 0).
Matrix4x4 Matrix4x4::TRS(Vec3 position, const Quat& rotation, Vec3 scale) {
    Matrix4x4 r = Rotate(rotation);
    for (int row = 0; row < 3; ++row) {
        r.m[row][0] *= scale.x;
        r.m[row][1] *= scale.y;
        r.m[row][2] *= scale.z;
    }
    r.m[0][3] = position.x;
    r.m[1][3] = position.y;
    r.m[2][3] = position.z;
    return r;
}

Matrix4x4 Matrix4x4::Translate(Vec3 v) {
    Matrix4x4 r;
    r.m[0][3] = v.x;
    r.m[1][3] = v.y;
    r.m[2][3] = v.z;
    return r;
}

// Expects a unit quaternion, since nothing here divides by its length. The terms match those of q
// * v in Quat.h, so the two must change together. A quarter turn about z, q = (0, 0, 0.7071,
// 0.7071), gives zz = 1 and wz = 1, so column 0 becomes (0, 1, 0): x turns into y.
Matrix4x4 Matrix4x4::Rotate(const Quat& q) {
    const float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    Matrix4x4 r;
    r.m[0][0] = 1.0f - (yy + zz); r.m[0][1] = xy - wz;          r.m[0][2] = xz + wy;
    r.m[1][0] = xy + wz;          r.m[1][1] = 1.0f - (xx + zz); r.m[1][2] = yz - wx;
    r.m[2][0] = xz - wy;          r.m[2][1] = yz + wx;          r.m[2][2] = 1.0f - (xx + yy);
    return r;
}

Matrix4x4 Matrix4x4::Scale(Vec3 s) {
    Matrix4x4 r;
    r.m[0][0] = s.x;
    r.m[1][1] = s.y;
    r.m[2][2] = s.z;
    return r;
}

Vec3 Matrix4x4::MultiplyPoint(Vec3 p) const {
    const Vec3 a = MultiplyPoint3x4(p);
    const float w = m[3][0] * p.x + m[3][1] * p.y + m[3][2] * p.z + m[3][3];
    // Dividing by 1 changes nothing and dividing by 0 would give infinities or NaN, so a point
    // with w = 0 comes back undivided. With last row (0, 0, 1, 0) and p.z = 2, w is 2 and the
    // result is halved.
    if (w == 1.0f || w == 0.0f) return a;
    return a / w;
}

Vec3 Matrix4x4::MultiplyPoint3x4(Vec3 p) const {
    return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
            m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
            m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
}

Vec3 Matrix4x4::MultiplyVector(Vec3 v) const {
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
            m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

// Lengths carry no sign: a TRS scale of (-2, 1, 1) comes back as (2, 1, 1).
Vec3 Matrix4x4::lossyScale() const {
    return {GetColumn3(0).magnitude(), GetColumn3(1).magnitude(), GetColumn3(2).magnitude()};
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) r.m[i][j] = m[j][i];
    return r;
}

namespace {

// Cofactor expansion of a 4x4 matrix in double; returns the determinant and fills `inv` with the
// adjugate (the inverse times the determinant).
double Adjugate(const Matrix4x4& a, double inv[16]) {
    double s[16];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) s[i * 4 + j] = a.m[i][j];

    // Entry inv[r * 4 + c] is the cofactor of s[c * 4 + r]; swapping row and column here is the
    // transpose that the adjugate needs.
    inv[0] = s[5] * s[10] * s[15] - s[5] * s[11] * s[14] - s[9] * s[6] * s[15] + s[9] * s[7] * s[14] +
             s[13] * s[6] * s[11] - s[13] * s[7] * s[10];
    inv[4] = -s[4] * s[10] * s[15] + s[4] * s[11] * s[14] + s[8] * s[6] * s[15] - s[8] * s[7] * s[14] -
             s[12] * s[6] * s[11] + s[12] * s[7] * s[10];
    inv[8] = s[4] * s[9] * s[15] - s[4] * s[11] * s[13] - s[8] * s[5] * s[15] + s[8] * s[7] * s[13] +
             s[12] * s[5] * s[11] - s[12] * s[7] * s[9];
    inv[12] = -s[4] * s[9] * s[14] + s[4] * s[10] * s[13] + s[8] * s[5] * s[14] - s[8] * s[6] * s[13] -
              s[12] * s[5] * s[10] + s[12] * s[6] * s[9];
    inv[1] = -s[1] * s[10] * s[15] + s[1] * s[11] * s[14] + s[9] * s[2] * s[15] - s[9] * s[3] * s[14] -
             s[13] * s[2] * s[11] + s[13] * s[3] * s[10];
    inv[5] = s[0] * s[10] * s[15] - s[0] * s[11] * s[14] - s[8] * s[2] * s[15] + s[8] * s[3] * s[14] +
             s[12] * s[2] * s[11] - s[12] * s[3] * s[10];
    inv[9] = -s[0] * s[9] * s[15] + s[0] * s[11] * s[13] + s[8] * s[1] * s[15] - s[8] * s[3] * s[13] -
             s[12] * s[1] * s[11] + s[12] * s[3] * s[9];
    inv[13] = s[0] * s[9] * s[14] - s[0] * s[10] * s[13] - s[8] * s[1] * s[14] + s[8] * s[2] * s[13] +
              s[12] * s[1] * s[10] - s[12] * s[2] * s[9];
    inv[2] = s[1] * s[6] * s[15] - s[1] * s[7] * s[14] - s[5] * s[2] * s[15] + s[5] * s[3] * s[14] +
             s[13] * s[2] * s[7] - s[13] * s[3] * s[6];
    inv[6] = -s[0] * s[6] * s[15] + s[0] * s[7] * s[14] + s[4] * s[2] * s[15] - s[4] * s[3] * s[14] -
             s[12] * s[2] * s[7] + s[12] * s[3] * s[6];
    inv[10] = s[0] * s[5] * s[15] - s[0] * s[7] * s[13] - s[4] * s[1] * s[15] + s[4] * s[3] * s[13] +
              s[12] * s[1] * s[7] - s[12] * s[3] * s[5];
    inv[14] = -s[0] * s[5] * s[14] + s[0] * s[6] * s[13] + s[4] * s[1] * s[14] - s[4] * s[2] * s[13] -
              s[12] * s[1] * s[6] + s[12] * s[2] * s[5];
    inv[3] = -s[1] * s[6] * s[11] + s[1] * s[7] * s[10] + s[5] * s[2] * s[11] - s[5] * s[3] * s[10] -
             s[9] * s[2] * s[7] + s[9] * s[3] * s[6];
    inv[7] = s[0] * s[6] * s[11] - s[0] * s[7] * s[10] - s[4] * s[2] * s[11] + s[4] * s[3] * s[10] +
             s[8] * s[2] * s[7] - s[8] * s[3] * s[6];
    inv[11] = -s[0] * s[5] * s[11] + s[0] * s[7] * s[9] + s[4] * s[1] * s[11] - s[4] * s[3] * s[9] -
              s[8] * s[1] * s[7] + s[8] * s[3] * s[5];
    inv[15] = s[0] * s[5] * s[10] - s[0] * s[6] * s[9] - s[4] * s[1] * s[10] + s[4] * s[2] * s[9] +
              s[8] * s[1] * s[6] - s[8] * s[2] * s[5];

    // Expands along the first row of `a`, whose cofactors sit in the first column of `inv`: 0, 4,
    // 8 and 12.
    return s[0] * inv[0] + s[1] * inv[4] + s[2] * inv[8] + s[3] * inv[12];
}

} // namespace

float Matrix4x4::determinant() const {
    double inv[16];
    return static_cast<float>(Adjugate(*this, inv));
}

// Writes `result` after the test has passed, so a refused matrix leaves it untouched. It may be
// the same object as `a`, because `a` is fully read before the first write.
bool Matrix4x4::TryInverse(const Matrix4x4& a, Matrix4x4& result) {
    double inv[16];
    const double det = Adjugate(a, inv);
    // Scale-free singularity test: |det| never exceeds the product of the column lengths
    // (Hadamard), and a singular matrix leaves only rounding noise of that product.
    double columns = 1.0;
    for (int j = 0; j < 4; ++j) {
        double sq = 0.0;
        for (int i = 0; i < 4; ++i) sq += double(a.m[i][j]) * a.m[i][j];
        columns *= std::sqrt(sq);
    }
    // A uniform scale of 0.001 has det = 1e-9 but also columns = 1e-9, so it is inverted despite
    // the tiny determinant. A zero scale makes columns 0, and the negated comparison also refuses
    // NaN.
    if (!std::isfinite(det) || !(columns > 0.0) || std::fabs(det) <= 1e-10 * columns) return false;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) result.m[i][j] = static_cast<float>(inv[i * 4 + j] / det);
    return true;
}

Matrix4x4 Matrix4x4::inverse() const {
    Matrix4x4 r;
    if (!TryInverse(*this, r)) return zero();
    return r;
}

// The product applies `b` first, then `a`. Sums go into a separate matrix, so m = m * n reads
// unmodified operands.
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += a.m[i][k] * b.m[k][j];
            r.m[i][j] = sum;
        }
    return r;
}

bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (a.m[i][j] != b.m[i][j]) return false;
    return true;
}

} // namespace Eng
