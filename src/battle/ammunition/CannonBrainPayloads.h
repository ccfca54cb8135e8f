#pragma once
// The bus payloads of the gunners' brains.
#include "engine/core/Component.h"

namespace MorvaGames::Velk43::Ammunition {

class CannonBrainController;

// A brain announces itself when it starts; the scene's brain manager lists it.
struct CannonBrainSpawnPayload {
    Eng::Ref<CannonBrainController> Controller;
};

} // namespace MorvaGames::Velk43::Ammunition
