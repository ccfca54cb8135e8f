#pragma once
#include "src/battle/entity_system/Entity2DMovement.h"

#include "engine/core/Delegate.h"

namespace MorvaGames::EntityBehaviours {

// Side view: runs left or right at full speed, jumps, and turns its graphic to face the way it
// goes. Each frame it checks the ground, then turns from the joystick; each fixed step it runs
// from the joystick.
class Entity2DHorizontalMovement : public Entity2DMovement {
public:
    float jumpForce = 5.0f;                // vertical speed of a jump
    Eng::Ref<Eng::Transform> groundCheck;  // centre of the ground probe (the object's own when empty)
    float groundCheckRadius = 0.1f;
    uint32_t groundLayer = 0;              // layer mask of the ground
    Eng::Vec2 vectorRightDir{0.0f, 0.0f};  // graphic's local Euler x, y facing right
    Eng::Vec2 vectorLeftDir{0.0f, 180.0f}; // the same facing left
    bool isRightDir = true;
    // Raised once when the entity lands (the ground probe finds ground after not finding it).
    Eng::Delegate<void()> OnJumpEnd;

    bool IsGrounding() const { return _isGrounding; }

    // AI run: velocity x = GetSpeed() x dir (vertical kept), and face dir. Nothing while moving
    // is not allowed (the facing still follows when turning is).
    void Moving(float dir);
    // Face right for dir >= 0, else left.
    void Flip(float dir);
    // Jumps when grounded: vertical speed jumpForce, and not grounded from now on.
    void Jumping();

    void Moving() override;
    void Rotating() override;
    void OnUpdate() override;
    void OnFixedUpdate() override;

    // Updates IsGrounding from the probe; raises OnJumpEnd on landing.
    void CheckGround();

private:
    bool _isGrounding = false;
    bool _jumping = false; // took off and has not landed
};

} // namespace MorvaGames::EntityBehaviours
