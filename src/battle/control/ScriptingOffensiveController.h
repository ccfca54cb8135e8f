#pragma once
#include "src/battle/characters/ArmyAllyManager.h"
#include "src/battle/characters/ArmyEnemyManager.h"
#include "src/battle/control/CheckPointTrigger.h"
#include "src/battle/control/OffensiveDataConfig.h"
#include "src/battle/control/ScriptingController.h"

#include "engine/tasks/Task.h"

namespace Velk21::GameBattleController {

// An infantry offensive: tilts the camera, spawns both sides' soldiers, hands the first ally to
// the player, completes when a soldier reaches the checkpoint and fails (cause Offensive) when
// the player runs out of allies. Killing every enemy does not win it.
class ScriptingOffensiveController : public ScriptingController {
public:
    OffensiveDataConfig offensiveLevelData;                                   // editor
    Eng::Ref<MorvaGames::Ingame::GameCharacter::ArmyAllyManager> armyAllyManager;
    Eng::Ref<MorvaGames::Ingame::GameCharacter::ArmyEnemyManager> armyEnemyManager;
    Eng::Ref<CheckPointTrigger> completeTrigger;
    Eng::Ref<Eng::Transform> cameraTransform; // tilted when the phase starts

    ScriptingOffensiveController() { scriptingType = ScriptingType::Offensive; }

    // The level whose soldiers were spawned.
    const OffensiveDataLevel& OffensiveDataLevelInUse() const { return _offensiveDataLevel; }

    // Camera tilt, judges attached, the base start, then the soldiers of level 0.
    void StartScripting(Callback onComplete, Callback onFail) override;
    void OnScripting() override {}
    // Publishes the cause Offensive, then the base failure steps.
    void Fail() override;
    // Detaches the three judges (also when the component is destroyed).
    void EndScripting() override;

    void OnCheckPointComplete() { Complete(); }
    void OnOutOfAlly() { Fail(); }
    void OnOutOfEnemy() {}

protected:
    void OnDestroy() override { EndScripting(); }

private:
    Eng::Task<void> SpawnArmies();

    OffensiveDataLevel _offensiveDataLevel;
};

} // namespace Velk21::GameBattleController
