#pragma once
#include "engine/core/Component.h"

namespace MorvaGames::CameraBehaviours {

// Marker component with no behaviour.
class TargetTracking : public Eng::Behaviour {};

} // namespace MorvaGames::CameraBehaviours
