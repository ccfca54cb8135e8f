#pragma once
#include "engine/core/Component.h"

namespace MorvaGames::CameraBehaviours {

// Marker component with no behaviour.
class TargetTracking : public Eng::Behaviour {
public:
    bool ReceivesUpdates() const override { return false; }
};

} // namespace MorvaGames::CameraBehaviours
