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
    const float angle = std::atan2(v.y, v.x) * Eng::Mathf::Rad2Deg + rotationOffset;
    g->SetRotation(Eng::Quat::Euler(0.0f, 0.0f, angle));
}

} // namespace MorvaGames::Velk43::Ammunition
