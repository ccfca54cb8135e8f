#pragma once
#include "src/battle/ammunition/ForwardAxis.h"
#include "src/battle/entity_system/EntityBehaviour.h"

namespace MorvaGames::Velk43::Ammunition {

// Points this object at `target`: at once with ignoreZFlip, else turning at rotateSpeed.
class LookAt2D : public EntitySystem::EntityBehaviour {
public:
    Eng::Ref<Eng::Transform> target;
    float rotateSpeed = 720.0f; // degrees per second
    ForwardAxis forward = ForwardAxis::Right;
    float angleOffset = 0.0f;
    bool ignoreZFlip = false;

    // Does nothing without a target or closer to it than 0.01 units.
    void OnUpdate() override;
};

} // namespace MorvaGames::Velk43::Ammunition
