#pragma once
// The bus payloads about soldiers.
#include "engine/core/Object.h"

namespace MorvaGames::Ingame::GameCharacter {

class ArmyController;

// The soldier the player now steers, or none.
struct PickCharacterPayload {
    Eng::Ref<ArmyController> Army;
};

// Move the player's control from `OldAlly` to the next (or previous) living ally.
struct SwapAllyPayload {
    Eng::Ref<ArmyController> OldAlly;
    bool IsSwapToNext = true;
};

// Pick again the ally the player steers (after leaving a gun's range finder).
struct TrackingAllyPlayerControllingPayload {};

} // namespace MorvaGames::Ingame::GameCharacter
