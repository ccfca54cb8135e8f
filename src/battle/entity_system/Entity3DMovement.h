#pragma once
#include "src/battle/entity_system/EntityBehaviour.h"
#include "src/battle/entity_system/StatsDataMovement.h"
#include "src/battle/input/JoystickBase.h"

#include "engine/character/CharacterController.h"

namespace MorvaGames::EntityBehaviours {

// The top-down movement on a character controller: each frame it moves by the joystick's
// direction (x, y) and turns the graphic towards it. Needs a joystick.
class Entity3DMovement : public EntitySystem::EntityBehaviour {
public:
    StatsDataMovement defaultStatsDataMovement;
    Eng::Ref<InputControl::JoystickBase> joystick;
    Eng::Ref<Eng::Transform> graphicRotate;
    Eng::Ref<Eng::CharacterController> characterController; // the same object's when not set
    StatsDataMovement statsDataMovement;
    bool canMove = true;
    bool canRotate = true;

    InputControl::JoystickBase* Joystick() const { return joystick.get(); }
    void SetJoystick(InputControl::JoystickBase* value) { joystick = value; }
    // Only set the flags (there is no body to stop).
    void SetCanMove(bool isOn) { canMove = isOn; }
    void SetCanRotate(bool isOn) { canRotate = isOn; }
    // Replaces the stats in force.
    void SetData(const StatsDataMovement& data) { statsDataMovement = data; }

    virtual void Moving();
    virtual void Rotating();
    void OnUpdate() override;

protected:
    void Awake() override;
};

} // namespace MorvaGames::EntityBehaviours
