#include "src/battle/ammunition/FaceVelocity2D.h"

#include "engine/math/Mathf.h"

#include <cmath>

namespace MorvaGames::Velk43::Ammunition {

void FaceVelocity2D::OnUpdate() {
    auto* body = rb.get();
    auto* g = graphic.get();
    if (!body || !g) return;
    const Eng::Vec2 v = body->velocity();
    if (v.sqrMagnitude() <= 0.001f) return;
    // The turn about z to the flight direction, atan2(v.y, v.x), without trigonometry: its half
    // angle's cosine and sine are (|v| + v.x, v.y) scaled to unit length. Against a flight to the
    // left the first one is worked out as v.y^2 / (|v| - v.x), which loses no precision.
    const double vx = v.x, vy = v.y;
    const double speed = std::sqrt(vx * vx + vy * vy);
    double c = vx >= 0.0 ? speed + vx : vy * vy / (speed - vx);
    double s = vy;
    const double n = std::sqrt(c * c + s * s);
    if (n > 0.0) {
        c /= n;
        s /= n;
    } else {
        c = 0.0; // straight to the left: half a turn
        s = 1.0;
    }
    if (rotationOffset != _offsetFor) {
        const double half = rotationOffset * Eng::Mathf::Deg2Rad * 0.5;
        _offsetSin = std::sin(half);
        _offsetCos = std::cos(half);
        _offsetFor = rotationOffset;
    }
    // Both turns are about z: their half angles add up.
    const double z = s * _offsetCos + c * _offsetSin;
    const double w = c * _offsetCos - s * _offsetSin;
    // Unchanged angles are no change for the transform (it compares before it writes).
    g->SetRotation(Eng::Quat{0.0f, 0.0f, static_cast<float>(z), static_cast<float>(w)});
}

} // namespace MorvaGames::Velk43::Ammunition
