/*
 * Steers an entity from its joystick: the graphic turns every frame, the velocity is set every
 * fixed step, each behind its own flag.
 */
#include "src/battle/entity_system/Entity2DTopDownMovement.h"

#include "engine/core/Engine.h"

namespace MorvaGames::EntityBehaviours {

void Entity2DTopDownMovement::OnUpdate() {
    if (canRotate) Rotating();
}

void Entity2DTopDownMovement::OnFixedUpdate() {
    if (canMove) Moving();
}

void Entity2DTopDownMovement::Rotating() {
    auto* stick = joystick.get();
    auto* g = graphicRotate.get();
    if (!stick || !g || stick->Idle()) return;
    // At a 0.02 s frame the factor is 0.2, so a fifth of the remaining angle is covered.
    g->SetRotation(Eng::Quat::Slerp(g->rotation(), stick->QuaternionAngle(), Eng::Time::deltaTime() * 10.0f));
}

void Entity2DTopDownMovement::Moving() {
    auto* stick = joystick.get();
    if (!stick) return;
    SetVelocity(stick->Direction() * statsDataMovement.GetSpeed());
}

} // namespace MorvaGames::EntityBehaviours
