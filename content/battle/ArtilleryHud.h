#pragma once
// The battle HUD's artillery call button with its confirmation, the call banner, the wind gauge
// and the difficulty badge, laid out around the gun controls (which keep the lower corners).
#include "src/battle/control/CallArtilleryEventView.h"
#include "src/battle/control/CallArtilleryView.h"
#include "src/battle/control/GameDiffView.h"
#include "src/battle/control/WindUI.h"

#include "engine/core/Transform.h"

#include <cstdint>

namespace Content {

struct ArtilleryHudObjects {
    MorvaGames::Velk21::GameBattleController::CallArtilleryView* callView = nullptr;
    MorvaGames::Velk21::GameBattleController::CallArtilleryEventView* callBanner = nullptr;
    Velk21::GameBattleController::WindUI* wind = nullptr;
    Velk21::GameBattleController::GameDiffView* diff = nullptr; // the battle's scope must inject it
};

// Builds the four views on `canvas` (a 1280 x 720 reference canvas). The call button sits on
// the right above the fire panel, its confirmation in the middle; the banner under the top
// row; the wind gauge and under it the badge in the top right corner, clear of the row of gun
// keys along the top left.
// Without guns of the player's (`withCalls` false) there is no call button.
ArtilleryHudObjects BuildArtilleryHud(Eng::Transform& canvas, int32_t maxCallCount, bool withCalls);

} // namespace Content
