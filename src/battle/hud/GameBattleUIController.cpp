#include "src/battle/hud/GameBattleUIController.h"

namespace MorvaGames::Velk21::SarvoBattle {

void GameBattleUIController::Awake() {
    if (auto* logic = gameBattleLogicController.get())
        logic->OnChangeGameState.AddListener(
            Eng::Event<GameState>::Handler::Bind(this, &GameBattleUIController::OnChangeGameState));
}

void GameBattleUIController::OnChangeGameState(GameState state) {
    switch (state) {
    case GameState::Ready: OnReady(); break;
    case GameState::Playing: OnPlaying(); break;
    case GameState::Pause: OnPause(); break;
    case GameState::Win: OnWin(); break;
    case GameState::Lose: OnLose(); break;
    default: break;
    }
}

} // namespace MorvaGames::Velk21::SarvoBattle
