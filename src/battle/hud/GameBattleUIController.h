#pragma once
#include "src/battle/control/GameBattleLogicController.h"
#include "src/battle/control/GameBattleReportController.h"

#include "engine/core/Component.h"

namespace MorvaGames::Velk21::SarvoBattle {

// Base of a battle scene's UI controller: hears every state the battle logic sets and turns it
// into one call per state.
class GameBattleUIController : public Eng::Behaviour {
public:
    using GameState = MorvaGames::EntitySystem::GameState;

    // Editor references: the scene's battle logic and its report.
    Eng::Ref<::Velk21::GameBattleController::GameBattleLogicController> gameBattleLogicController;
    Eng::Ref<::Velk21::GameBattleController::GameBattleReportController> gameBattleReportController;

    // Ready, Playing, Pause, Win and Lose call their hook; any other value does nothing.
    virtual void OnChangeGameState(GameState state);

protected:
    // Attaches OnChangeGameState to the logic's callback.
    void Awake() override;
    // Detaches it again (a controller can go before the logic it listens to).
    void OnDestroy() override;

    virtual void OnReady() = 0;
    virtual void OnPlaying() = 0;
    virtual void OnPause() = 0;
    virtual void OnLose() = 0;
    virtual void OnWin() = 0;

private:
    Eng::Event<GameState>::Handler Handler();
};

} // namespace MorvaGames::Velk21::SarvoBattle
