#pragma once
#include "src/battle/ammunition/GameBattleInventory.h"
#include "src/battle/control/GameDataSO.h"
#include "src/battle/control/GameState.h"
#include "src/battle/control/ScriptingPayloads.h"
#include "src/game_data/records/GameEnums.h"

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/di/Container.h"

#include <memory>

class MapBattleDataConfig;
class MapBattleDataHolder;

namespace Velk21::GameBattleController {

// The battle's state machine: counts the time down while playing and settles the battle's
// stock when it ends. Win and Lose are final: once either is set, later changes are ignored, so
// a battle is never settled twice nor won after it was lost.
class GameBattleLogicController : public Eng::Behaviour, public Eng::DI::IInjectable {
public:
    using GameState = MorvaGames::EntitySystem::GameState;

    // It starts after the stock (which subscribes first) and before the ammunition listeners,
    // which charge the stock it builds.
    static constexpr int kExecutionOrder = -50;
    int ExecutionOrder() const override { return kExecutionOrder; }

    GameState gameState = GameState::Ready;                        // the current state
    std::shared_ptr<MorvaGames::EntitySystem::GameDataSO> gameDataSo; // the remaining-time asset (editor)
    IDMapBattle IDBattle = IDMapBattle::None;                       // set when the battle starts
    float timeBattleRemain = 0.0f;                                  // seconds
    // Raised with each new state, after the bus has heard it.
    Eng::Event<GameState> OnChangeGameState;

    // Injected: the scene's stock from the battle's scope, the catalogue and the progress holder
    // from the root.
    MorvaGames::Velk43::Ammunition::GameBattleInventory* GameBattleInventory() const { return _inventory.get(); }
    void Inject(Eng::DI::IObjectResolver& resolver) override;

    // The time limit of the battle being played (0 when the catalogue has no entry for it).
    float MaxTimeBattle() const;
    // Keeps the cause of a loss; the state does not change.
    void OnGameLoseCause(GameResultPayload payload) { _gameCauseLose = payload.CauseLose; }
    GameCauseLose GetGameCauseLose() const { return _gameCauseLose; }
    // Stores the state, publishes it, raises OnChangeGameState, then settles the stock at Win or
    // Lose; Ready loads the time limit (also into the timer's asset). Ignored once the battle
    // has ended.
    void SetBattleState(GameState state);

    // Per-frame hook for subclasses (empty).
    virtual void EntityUpdate() {}

protected:
    // Listens for the cause of a loss.
    void Start() override;
    void Update() override;
    // Counts the time down while playing; at 0 the battle is lost by time-out.
    void Playing();
    // Ends the phase that runs when the time runs out (nothing here).
    virtual void OnTimeOut() {}

    GameCauseLose _gameCauseLose = GameCauseLose::TimeOut;
    Eng::Ref<MorvaGames::Velk43::Ammunition::GameBattleInventory> _inventory;
    MapBattleDataConfig* _mapBattleDataConfig = nullptr;
    MapBattleDataHolder* _mapBattleDataHolder = nullptr;
};

} // namespace Velk21::GameBattleController
