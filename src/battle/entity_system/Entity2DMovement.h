#pragma once
#include "src/battle/entity_system/EntityBehaviour.h"
#include "src/battle/entity_system/StatsDataMovement.h"
#include "src/battle/input/JoystickBase.h"

#include "engine/physics2d/Rigidbody2D.h"

namespace MorvaGames::EntityBehaviours {

// Moves a battle entity's 2D body from a joystick or from an AI's calls. Stats come from the
// defaults when it wakes; both flags start on.
class Entity2DMovement : public EntitySystem::EntityBehaviour {
public:
    StatsDataMovement defaultStatsDataMovement;
    Eng::Ref<InputControl::JoystickBase> joystick; // none when no player steers it
    Eng::Ref<Eng::Transform> graphicRotate;              // the graphic turned to face the travel
    Eng::Ref<Eng::Rigidbody2D> rigidbody2D;              // the same object's when not set
    StatsDataMovement statsDataMovement;
    bool canMove = true;
    bool canRotate = true;

    InputControl::JoystickBase* Joystick() const { return joystick.get(); }
    void SetJoystick(InputControl::JoystickBase* value) { joystick = value; }

    // Stops the body (velocity zero), then allows or forbids moving.
    void SetCanMove(bool isOn);
    void SetCanRotate(bool isOn) { canRotate = isOn; }
    // |horizontal velocity| > 0.1 and |vertical velocity| > 0.1.
    bool IsMovingX() const;
    bool IsMovingY() const;

    virtual void Moving() = 0;
    virtual void Rotating() = 0;

protected:
    void Awake() override;
    Eng::Vec2 Velocity() const;
    void SetVelocity(Eng::Vec2 v);
};

} // namespace MorvaGames::EntityBehaviours
