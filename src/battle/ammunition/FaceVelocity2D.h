#pragma once
#include "src/battle/entity_system/EntityBehaviour.h"

#include "engine/physics2d/Rigidbody2D.h"

namespace MorvaGames::Velk43::Ammunition {

// Turns `graphic` to the body's flight direction (plus rotationOffset) while it moves.
class FaceVelocity2D : public EntitySystem::EntityBehaviour {
public:
    Eng::Ref<Eng::Rigidbody2D> rb;
    Eng::Ref<Eng::Transform> graphic;
    float rotationOffset = -90.0f;

    // Faces the flight when the squared speed is above 0.001; still bodies keep their angle.
    void OnUpdate() override;
};

} // namespace MorvaGames::Velk43::Ammunition
