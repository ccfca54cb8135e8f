#pragma once
#include "src/battle/entity_system/EntityBehaviour.h"

#include "engine/physics2d/Rigidbody2D.h"

#include <limits>

namespace MorvaGames::Velk43::Ammunition {

// Turns `graphic` to the body's flight direction (plus rotationOffset) while it moves.
class FaceVelocity2D : public EntitySystem::EntityBehaviour {
public:
    Eng::Ref<Eng::Rigidbody2D> rb;
    Eng::Ref<Eng::Transform> graphic;
    float rotationOffset = -90.0f;

    // Faces the flight when the squared speed is above 0.001; still bodies keep their angle.
    void OnUpdate() override;

private:
    // The turn about z by rotationOffset, as the half angle's sine and cosine, for the offset
    // it was worked out for (worked out again when the offset changes).
    float _offsetFor = std::numeric_limits<float>::quiet_NaN();
    double _offsetSin = 0.0, _offsetCos = 1.0;
};

} // namespace MorvaGames::Velk43::Ammunition
