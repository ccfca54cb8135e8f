#pragma once
#include "engine/math/Vec.h"

#include <cstdint>

namespace MorvaGames::CameraBehaviours {

// How hard an explosion shakes the view; None uses the request's own duration and strength.
enum class ShakeIntensity : int32_t { None = 0, Medium = 1, Strong = 2, Ultra = 3 };

// Asks the camera to shake for an event at `TriggerPosition` (world); shakes farther from the
// camera than its reach are dropped.
struct CameraShakePayload {
    float Duration = 0.0f;
    float Strength = 0.0f;
    ShakeIntensity Intensity = ShakeIntensity::None;
    Eng::Vec3 TriggerPosition{};
};

} // namespace MorvaGames::CameraBehaviours
