/*
 * Turns an object about z each update so that its chosen local axis points at the target.
 */
#include "src/battle/ammunition/LookAt2D.h"

#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"

#include <cmath>

namespace MorvaGames::Velk43::Ammunition {

void LookAt2D::OnUpdate() {
    auto* t = target.get();
    if (!t) return;
    const Eng::Vec3 from = transform().position();
    const Eng::Vec3 to = t->position();
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    // Compares squares, so 1e-4 stands for 0.01 units; nearer than that the direction is
    // unreliable.
    if (dx * dx + dy * dy < 1e-4f) return;
    float wanted = std::atan2(dy, dx) * Eng::Mathf::Rad2Deg;
    // For a target straight above, atan2 gives 90 degrees; an object whose up axis points at it
    // needs 0.
    if (forward == ForwardAxis::Up) wanted -= 90.0f;
    wanted += angleOffset;
    if (ignoreZFlip) {
        transform().SetRotation(Eng::Quat::Euler(0.0f, 0.0f, wanted));
        return;
    }
    const float current = transform().eulerAngles().z;
    const float next = Eng::Mathf::MoveTowardsAngle(current, wanted, rotateSpeed * Eng::Time::deltaTime());
    transform().SetRotation(Eng::Quat::Euler(0.0f, 0.0f, next));
}

} // namespace MorvaGames::Velk43::Ammunition
