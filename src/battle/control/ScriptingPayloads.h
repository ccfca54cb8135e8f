#pragma once
#include "src/battle/control/ScriptingType.h"

namespace Velk21::GameBattleController {

// Published by a failing phase just before it reports the failure: the cause of the loss.
struct GameResultPayload {
    GameCauseLose CauseLose = GameCauseLose::TimeOut;
};

// Published when a phase starts.
struct ScriptingRunningPayload {
    Velk21::GameBattleController::ScriptingType ScriptingType = Velk21::GameBattleController::ScriptingType::None;
};

// Completes (true) or fails (false) whichever phase is running; nothing when none runs.
struct ScriptingForceCompletePayload {
    bool IsComplete = false;
};

} // namespace Velk21::GameBattleController
