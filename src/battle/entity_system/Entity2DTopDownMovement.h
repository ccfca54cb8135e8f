#pragma once
#include "src/battle/entity_system/Entity2DMovement.h"

namespace MorvaGames::EntityBehaviours {

// Seen from above: moves along the joystick's direction and turns the graphic towards it.
// Needs a joystick; without one it stays still.
class Entity2DTopDownMovement : public Entity2DMovement {
public:
    void Moving() override;
    void Rotating() override;
    void OnUpdate() override;
    void OnFixedUpdate() override;
};

} // namespace MorvaGames::EntityBehaviours
