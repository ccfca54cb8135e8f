/*
 * Drives a battle from Ready through Playing to a final Win or Lose. SetBattleState stores the new
 * state, tells the bus and then the event, and only after that settles the stock. Handlers run
 * inside that call and may set another state themselves, so the state is checked again after each
 * round. While Playing, Update lowers the remaining time and mirrors it into the shared asset.
 * Inject must run before Ready is set, or the time limit reads 0.
 */
#include "src/battle/control/GameBattleLogicController.h"

#include "src/core/message/DisposableExtensions.h"
#include "src/core/message/MorvaPipe.h"
#include "src/game_data/holders/MapBattleDataHolder.h"
#include "src/game_data/records/Catalogues.h"

#include "engine/core/Engine.h"

namespace Velk21::GameBattleController {

using MorvaMessage::DisposableExtensions;
using MorvaMessage::MorvaPipe;

namespace {
bool IsFinal(MorvaGames::EntitySystem::GameState state) {
    using S = MorvaGames::EntitySystem::GameState;
    return state == S::Win || state == S::Lose;
}
} // namespace

void GameBattleLogicController::Inject(Eng::DI::IObjectResolver& resolver) {
    _mapBattleDataConfig = resolver.Resolve<MapBattleDataConfig>();
    _mapBattleDataHolder = resolver.Resolve<MapBattleDataHolder>();
    _inventory = resolver.Resolve<MorvaGames::Velk43::Ammunition::GameBattleInventory>();
}

float GameBattleLogicController::MaxTimeBattle() const {
    if (!_mapBattleDataConfig || !_mapBattleDataHolder) return 0.0f;
    return static_cast<float>(_mapBattleDataConfig->GetDataModel(_mapBattleDataHolder->idMapPlaying).maxTimeBattle);
}

void GameBattleLogicController::Start() {
    DisposableExtensions::DisposeOnDestroy(
        MorvaPipe::Subscriber<GameResultPayload>(this, &GameBattleLogicController::OnGameLoseCause), *this);
}

void GameBattleLogicController::SetBattleState(GameState state) {
    if (IsFinal(gameState)) return; // an ended battle stays ended
    gameState = state;
    MorvaPipe::Publish(MorvaGames::EntitySystem::GameStatePayload{state});
    // The nested call has already announced and settled its own state, so this one must stop:
    // Playing interrupted by Lose would otherwise still raise Playing after Lose.
    if (gameState != state && IsFinal(gameState)) return; // a handler ended the battle meanwhile
    if (!OnChangeGameState.empty()) OnChangeGameState.Invoke(state);
    if (gameState != state && IsFinal(gameState)) return;
    if (state == GameState::Lose) {
        if (auto* stock = _inventory.get()) stock->OnLoseAllInventory();
        return;
    }
    if (state == GameState::Win) {
        if (_mapBattleDataHolder) _mapBattleDataHolder->WonBattle(IDBattle).Forget();
        if (auto* stock = _inventory.get()) stock->ReturnRemainingItemToInventory();
        return;
    }
    if (gameState == GameState::Ready) {
        timeBattleRemain = MaxTimeBattle();
        // The timer shows this battle's limit from the start, never the last battle's time.
        if (gameDataSo) gameDataSo->timeBattle = timeBattleRemain;
    }
}

void GameBattleLogicController::Update() {
    Playing();
    EntityUpdate();
}

void GameBattleLogicController::Playing() {
    if (gameState != GameState::Playing) return;
    timeBattleRemain -= Eng::Time::deltaTime();
    // The last value can fall just below zero: 0.01 s left and a 0.02 s frame store -0.01.
    if (gameDataSo) gameDataSo->timeBattle = timeBattleRemain;
    if (timeBattleRemain <= 0.0f) {
        // The cause is set before the state, so handlers that hear Lose already read TimeOut.
        _gameCauseLose = GameCauseLose::TimeOut;
        OnTimeOut();
        SetBattleState(GameState::Lose);
    }
}

} // namespace Velk21::GameBattleController
