#include "src/battle/control/CommonBattleLogicController.h"

#include "src/game_data/holders/MapBattleDataHolder.h"

namespace Velk21::GameBattleController {

void CommonBattleLogicController::Start() {
    GameBattleLogicController::Start();
    if (_mapBattleDataHolder) _mapBattleDataHolder->idMapPlaying = iDBattle;
    IDBattle = iDBattle;
    if (auto* stock = _inventory.get()) stock->SetupInventory();
    SetBattleState(GameState::Ready);
    if (CommonBattleScripting* scripting = commonBattleScripting.get()) {
        scripting->SetUp([this](GameState state) { SetBattleState(state); });
        scripting->StartScripting();
    }
}

void CommonBattleLogicController::OnTimeOut() {
    // The running phase ends with the battle, so it can neither win nor fail it later.
    if (CommonBattleScripting* scripting = commonBattleScripting.get()) scripting->StopRunningScripting();
}

} // namespace Velk21::GameBattleController
