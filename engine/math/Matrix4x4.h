#pragma once
#include <iosfwd>

#include "engine/math/Quat.h"

namespace Eng {

// 4x4 matrix for column vectors: p' = M * p. m[row][col]; the translation sits in column 3.
struct Matrix4x4 {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static constexpr Matrix4x4 identity() { return {}; }
    static Matrix4x4 zero();

    float& operator()(int row, int col) { return m[row][col]; }
    float operator()(int row, int col) const { return m[row][col]; }

    // Translation * Rotation * Scale: scales first, then rotates, then moves.
    static Matrix4x4 TRS(Vec3 position, const Quat& rotation, Vec3 scale);
    static Matrix4x4 Translate(Vec3 v);
    static Matrix4x4 Rotate(const Quat& q);
    static Matrix4x4 Scale(Vec3 s);

    // Full transform of a point; divides by w when the last row is not (0, 0, 0, 1).
    Vec3 MultiplyPoint(Vec3 p) const;
    // Affine transform of a point (the last row is taken as (0, 0, 0, 1)).
    Vec3 MultiplyPoint3x4(Vec3 p) const;
    // Direction transform: the upper 3x3 only, no translation.
    Vec3 MultiplyVector(Vec3 v) const;

    Vec3 GetPosition() const { return {m[0][3], m[1][3], m[2][3]}; }
    Vec3 GetColumn3(int col) const { return {m[0][col], m[1][col], m[2][col]}; }
    // Lengths of the three basis columns (the scale of a TRS matrix, always positive).
    Vec3 lossyScale() const;

    float determinant() const;
    Matrix4x4 transpose() const;
    // General inverse (computed in double); the zero matrix when the matrix is singular,
    // e.g. a transform with a zero scale.
    Matrix4x4 inverse() const;
    Matrix4x4 Inverse() const { return inverse(); }
    static Matrix4x4 Inverse(const Matrix4x4& a) { return a.inverse(); }
    // Like inverse() but reports a singular matrix instead of returning zeros.
    static bool TryInverse(const Matrix4x4& a, Matrix4x4& result);
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
// Exact element-wise comparison.
bool operator==(const Matrix4x4& a, const Matrix4x4& b);
inline bool operator!=(const Matrix4x4& a, const Matrix4x4& b) { return !(a == b); }

std::ostream& operator<<(std::ostream& os, const Matrix4x4& m);

} // namespace Eng
