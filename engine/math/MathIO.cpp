/*
 * Writes the maths types to a stream as readable text. Numbers follow the stream's own precision
 * and format flags, so the text may round values and is not an exact copy of them.
 */
#include <ostream>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quat.h"
#include "engine/math/Rect.h"
#include "engine/math/Vec.h"

namespace Eng {

std::ostream& operator<<(std::ostream& os, Vec2 v) { return os << '(' << v.x << ", " << v.y << ')'; }

std::ostream& operator<<(std::ostream& os, Vec3 v) {
    return os << '(' << v.x << ", " << v.y << ", " << v.z << ')';
}

std::ostream& operator<<(std::ostream& os, const Quat& q) {
    return os << '(' << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ')';
}

std::ostream& operator<<(std::ostream& os, const Color& c) {
    return os << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ')';
}

std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << "(x:" << r.x << ", y:" << r.y << ", width:" << r.width << ", height:" << r.height << ')';
}

// Prints one line per first index, with a leading space to align under the bracket, and no line
// break after the closing one.
std::ostream& operator<<(std::ostream& os, const Matrix4x4& m) {
    for (int i = 0; i < 4; ++i) {
        os << (i == 0 ? "[" : " ");
        for (int j = 0; j < 4; ++j) os << m.m[i][j] << (j < 3 ? ", " : "");
        os << (i < 3 ? "\n" : "]");
    }
    return os;
}

} // namespace Eng
