#pragma once
#include "src/battle/hud/GameBattleUIController.h"

#include "engine/tasks/Task.h"

namespace MorvaGames::Velk21::SarvoBattle {

// The UI controller every battle scene uses: a won or lost battle opens the result modal and
// fills it with the battle's time and tallies.
class SarvoBattleUIController : public GameBattleUIController {
protected:
    void OnReady() override {}
    void OnPlaying() override {}
    void OnPause() override {}
    // Both start OpenResult without waiting.
    void OnLose() override;
    void OnWin() override;

private:
    // Opens the result modal and fills it, never in the frame the battle ended in, so the
    // stock's settlement (which follows the state change) is already in the tallies.
    Eng::Task<void> OpenResult(bool isWin);
};

} // namespace MorvaGames::Velk21::SarvoBattle
