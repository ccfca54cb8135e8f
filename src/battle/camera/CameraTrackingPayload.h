#pragma once
#include "engine/core/Transform.h"

#include <cstdint>

namespace MorvaGames::CameraBehaviours {

// Which of the camera's offsets to use while following a target.
enum class CameraOffsetType : int32_t {
    Middle = 0,
    Bottom = 1,
    Top = 10,
    LeftBottom = 20,
    RightBottom = 30,
    LeftMiddle = 40,
};

// Asks the camera rig to follow `Target`; with `IsReleaseWhenSnap` it lets go once it arrives.
// An empty target stops the following.
struct CameraTrackingPayload {
    Eng::Ref<Eng::Transform> Target;
    bool IsReleaseWhenSnap = false;
    CameraOffsetType OffsetType = CameraOffsetType::Middle;
};

} // namespace MorvaGames::CameraBehaviours
