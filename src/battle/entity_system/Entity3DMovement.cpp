/*
 * Moves a character controller and turns its graphic in one per-frame pass, the move first. Both
 * steps read the same joystick, and each does nothing while a reference it needs is empty.
 */
#include "src/battle/entity_system/Entity3DMovement.h"

#include "engine/core/Engine.h"

namespace MorvaGames::EntityBehaviours {

void Entity3DMovement::Awake() {
    // Stats or flags set before this point are overwritten.
    statsDataMovement = defaultStatsDataMovement;
    if (!characterController) characterController = GetComponent<Eng::CharacterController>();
    canMove = true;
    canRotate = true;
}

void Entity3DMovement::OnUpdate() {
    if (canMove) Moving();
    if (canRotate) Rotating();
}

void Entity3DMovement::Moving() {
    auto* stick = joystick.get();
    auto* controller = characterController.get();
    if (!stick || !controller) return;
    Eng::Vec2 d = stick->Direction();
    // Scaled by the frame time: full tilt at speed 5 over 0.02 s gives a step of 0.1.
    controller->Move(Eng::Vec3{d.x, d.y, 0.0f} * (Eng::Time::deltaTime() * statsDataMovement.GetSpeed()));
}

void Entity3DMovement::Rotating() {
    auto* stick = joystick.get();
    auto* g = graphicRotate.get();
    if (!stick || !g || stick->Idle()) return;
    g->SetRotation(Eng::Quat::Slerp(g->rotation(), stick->QuaternionAngle(), Eng::Time::deltaTime() * 10.0f));
}

} // namespace MorvaGames::EntityBehaviours
