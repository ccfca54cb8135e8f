/*
 * Runs the infantry phase on events rather than polling. StartScripting attaches handlers to both
 * army managers and the checkpoint, and those handlers call Complete or Fail directly, without
 * testing the running flag. EndScripting therefore has to remove them whenever the phase ends. The
 * soldiers come last, once the handlers and the base callbacks are in place.
 */
#include "src/battle/control/ScriptingOffensiveController.h"

#include "src/battle/camera/CameraDraging.h"
#include "src/battle/characters/CharacterPayloads.h"
#include "src/core/message/MorvaPipe.h"

#include "engine/tween/TransformTweens.h"

namespace Velk21::GameBattleController {

namespace GC = MorvaGames::Ingame::GameCharacter;
using MorvaMessage::MorvaPipe;

void ScriptingOffensiveController::StartScripting(Callback onComplete, Callback onFail) {
    if (Eng::Transform* cam = cameraTransform.get())
        Eng::Tween::DOLocalRotate(*cam, {0.0f, 0.0f, -2.0f}, 1.0f).SetEase(Eng::Ease::Linear).SetDelay(2.0f);
    if (auto* allies = armyAllyManager.get())
        allies->OutOfAlly.AddListener(Eng::Event<>::Handler::Bind(this, &ScriptingOffensiveController::OnOutOfAlly));
    if (auto* enemies = armyEnemyManager.get())
        enemies->OutOfEnemy.AddListener(Eng::Event<>::Handler::Bind(this, &ScriptingOffensiveController::OnOutOfEnemy));
    if (auto* trigger = completeTrigger.get())
        trigger->OnCheckPointAction.AddListener(
            Eng::Event<>::Handler::Bind(this, &ScriptingOffensiveController::OnCheckPointComplete));
    // The handlers are attached before this and the soldiers spawned after it, so an event raised
    // by spawning finds the callbacks stored.
    ScriptingController::StartScripting(std::move(onComplete), std::move(onFail));
    SpawnArmies().Forget();
    OnScripting();
}

// Nothing is awaited inside, so once it runs it goes through to the end in one pass.
Eng::Task<void> ScriptingOffensiveController::SpawnArmies() {
    _offensiveDataLevel = offensiveLevelData.GetLevelData(0);
    GC::ArmyController* first = nullptr;
    if (auto* allies = armyAllyManager.get()) {
        for (const auto& entry : _offensiveDataLevel.allyData) {
            GC::ArmyController* templ = entry.armyController.get();
            Eng::Transform* at = entry.spawnPoint.get();
            // An entry lacking its template or spawn point is skipped and the others still spawn.
            if (!templ || !at) continue;
            GC::ArmyController* ally = allies->InstantiateAlly(*templ, at->position());
            if (!first) first = ally;
        }
    }
    if (auto* enemies = armyEnemyManager.get()) {
        for (const auto& entry : _offensiveDataLevel.enemyData) {
            GC::ArmyController* templ = entry.armyController.get();
            Eng::Transform* at = entry.spawnPoint.get();
            if (!templ || !at) continue;
            enemies->InstantiateEnemy(*templ, at->position());
        }
    }
    // If no ally was spawned, first is still null and the message carries an empty reference.
    MorvaPipe::Publish(GC::PickCharacterPayload{Eng::Ref<GC::ArmyController>(first)});
    // Switches off camera limits, such as those an artillery phase sets.
    MorvaPipe::Publish(MorvaGames::CameraBehaviours::CameraDraging::SetCameraBoundsPayload{false, {0, 0}, {0, 0}});
    co_return;
}

void ScriptingOffensiveController::Fail() {
    MorvaPipe::Publish(GameResultPayload{GameCauseLose::Offensive});
    ScriptingController::Fail();
}

void ScriptingOffensiveController::EndScripting() {
    // No handler is stored, so each removal binds the same object and method again to match the
    // one added. The managers and the trigger are checked because this also runs on destruction,
    // when they may already be gone.
    if (auto* allies = armyAllyManager.get())
        allies->OutOfAlly.RemoveListener(Eng::Event<>::Handler::Bind(this, &ScriptingOffensiveController::OnOutOfAlly));
    if (auto* enemies = armyEnemyManager.get())
        enemies->OutOfEnemy.RemoveListener(
            Eng::Event<>::Handler::Bind(this, &ScriptingOffensiveController::OnOutOfEnemy));
    if (auto* trigger = completeTrigger.get())
        trigger->OnCheckPointAction.RemoveListener(
            Eng::Event<>::Handler::Bind(this, &ScriptingOffensiveController::OnCheckPointComplete));
}

} // namespace Velk21::GameBattleController
