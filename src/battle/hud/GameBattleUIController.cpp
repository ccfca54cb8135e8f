/*
 * Passes each state change of the battle logic to the derived controller's hook for that state. It
 * listens from Awake until OnDestroy, so a subclass that overrides either of these must call the
 * base version.
 */
#include "src/battle/hud/GameBattleUIController.h"

namespace MorvaGames::Velk21::SarvoBattle {

void GameBattleUIController::Awake() {
    if (auto* logic = gameBattleLogicController.get()) logic->OnChangeGameState.AddListener(Handler());
}

void GameBattleUIController::OnDestroy() {
    if (auto* logic = gameBattleLogicController.get()) logic->OnChangeGameState.RemoveListener(Handler());
}

// Awake and OnDestroy both build their handler here, so the removal names the same object and
// method as the attachment.
Eng::Event<MorvaGames::EntitySystem::GameState>::Handler GameBattleUIController::Handler() {
    return Eng::Event<GameState>::Handler::Bind(this, &GameBattleUIController::OnChangeGameState);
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
