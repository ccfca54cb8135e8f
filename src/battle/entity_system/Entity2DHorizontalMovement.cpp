#include "src/battle/entity_system/Entity2DHorizontalMovement.h"

#include "engine/core/GameObject.h"
#include "engine/physics2d/Physics2D.h"

namespace MorvaGames::EntityBehaviours {

void Entity2DHorizontalMovement::OnUpdate() {
    CheckGround();
    if (canRotate) Rotating();
}

void Entity2DHorizontalMovement::OnFixedUpdate() {
    if (canMove) Moving();
}

void Entity2DHorizontalMovement::CheckGround() {
    Eng::Transform* probe = groundCheck ? groundCheck.get() : &transform();
    Eng::Vec3 at = probe->position();
    bool touching = Eng::Physics2D::OverlapCircle({at.x, at.y}, groundCheckRadius, groundLayer) != nullptr;
    // Right after a take-off the feet still touch the ground until the body has risen; a jump
    // ends only when the body comes down (or is stopped) onto the ground again.
    if (_jumping && touching && Velocity().y > 0.01f) touching = false;
    bool landed = touching && !_isGrounding;
    _isGrounding = touching;
    if (landed) {
        _jumping = false;
        if (OnJumpEnd) OnJumpEnd();
    }
}

void Entity2DHorizontalMovement::Moving() {
    auto* stick = joystick.get();
    if (!stick) return; // an AI-driven entity keeps what Moving(dir) set
    float h = stick->Horizontal();
    float sign = h > 0.0f ? 1.0f : (h < 0.0f ? -1.0f : 0.0f);
    SetVelocity({sign * statsDataMovement.GetSpeed(), Velocity().y});
}

void Entity2DHorizontalMovement::Rotating() {
    auto* stick = joystick.get();
    if (!stick) return;
    float h = stick->Horizontal();
    if (h != 0.0f) Flip(h);
}

void Entity2DHorizontalMovement::Moving(float dir) {
    if (canMove) SetVelocity({statsDataMovement.GetSpeed() * dir, Velocity().y});
    if (canRotate) Flip(dir);
}

void Entity2DHorizontalMovement::Flip(float dir) {
    isRightDir = dir >= 0.0f;
    Eng::Vec2 e = isRightDir ? vectorRightDir : vectorLeftDir;
    if (auto* g = graphicRotate.get()) g->SetLocalEulerAngles({e.x, e.y, 0.0f});
}

void Entity2DHorizontalMovement::Jumping() {
    if (!_isGrounding) return;
    SetVelocity({Velocity().x, jumpForce});
    _isGrounding = false;
    _jumping = true;
}

} // namespace MorvaGames::EntityBehaviours
