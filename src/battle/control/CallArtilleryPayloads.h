#pragma once
// The bus payloads of artillery calls.
#include "engine/math/Vec.h"

namespace MorvaGames::Velk21::GameBattleController {

// A side calls its guns onto a world position (IsAlly: the player's side calls).
struct CallArtilleryPayload {
    Eng::Vec3 Position;
    bool IsAlly = false;
};

// The player confirmed an artillery call.
struct AllyCallArtilleryConfirmPayload {};

} // namespace MorvaGames::Velk21::GameBattleController
