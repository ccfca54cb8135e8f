/*
 * Plays the gun duel from start to verdict. StartScripting returns to level 0 and runs the base
 * start before it spawns anything, so the phase already counts as running when the guns appear and
 * the camera is set. The verdict is driven by shot-down reports: the subscription made in Start
 * calls OnShotDownEvent, which checks the guns of the reporting side and ends the phase through
 * Complete or Fail. Spawned guns are appended to _enemyWeapons, and that list is not cleared
 * between spawns.
 */
#include "src/battle/control/ScriptingArtilleryController.h"

#include "src/battle/camera/CameraDraging.h"
#include "src/battle/camera/CameraTrackingPayload.h"
#include "src/battle/control/GameBattleScope.h"
#include "src/core/message/DisposableExtensions.h"
#include "src/core/message/MorvaPipe.h"
#include "src/core/pool/QuonPoolManager.h"

#include "engine/platform/Random.h"

namespace Velk21::GameBattleController {

namespace Ammo = MorvaGames::Velk43::Ammunition;
namespace Cam = MorvaGames::CameraBehaviours;
using MorvaMessage::DisposableExtensions;
using MorvaMessage::MorvaPipe;

void ScriptingArtilleryController::Start() {
    DisposableExtensions::DisposeOnDestroy(
        MorvaPipe::Subscriber<Ammo::ShotDownPayload>(this, &ScriptingArtilleryController::OnShotDownEvent), *this);
}

void ScriptingArtilleryController::SetLevel(int32_t level) {
    _currentLevel = level;
    const bool inside = level >= 0 && static_cast<size_t>(level) < artilleryEnemyLevelDataConfigs.size();
    // With three configs, level 2 picks the last one, while 3 or -1 gets an empty config;
    // _currentLevel keeps the requested number either way.
    _currentEnemyConfig = inside ? artilleryEnemyLevelDataConfigs[static_cast<size_t>(level)] : ArtilleryLevelDataConfig{};
}

void ScriptingArtilleryController::StartScripting(Callback onComplete, Callback onFail) {
    SetLevel(0);
    ScriptingController::StartScripting(std::move(onComplete), std::move(onFail));
    SpawnWeapon(_currentEnemyConfig.weaponData, false, true);
    MorvaPipe::Publish(Cam::CameraTrackingPayload{pointFocus, true, Cam::CameraOffsetType::Bottom});
    Cam::CameraDraging::SetCameraBoundsPayload bounds;
    bounds.IsLimited = true;
    // A bound that is not set leaves its corner at the payload's own default.
    if (Eng::Transform* min = minBound.get()) bounds.MinBounds = {min->position().x, min->position().y};
    if (Eng::Transform* max = maxBound.get()) bounds.MaxBounds = {max->position().x, max->position().y};
    MorvaPipe::Publish(bounds);
    OnScripting();
}

void ScriptingArtilleryController::Fail() {
    // Goes out before the base steps, so the cause is known by the time the failure callback runs.
    MorvaPipe::Publish(GameResultPayload{GameCauseLose::Artillery});
    ScriptingController::Fail();
}

void ScriptingArtilleryController::EndScripting() {
    MorvaPipe::Unsubscriber<Ammo::ShotDownPayload>(this, &ScriptingArtilleryController::OnShotDownEvent);
}

bool ScriptingArtilleryController::AllDestroyed(const std::vector<Eng::Ref<WeaponController>>& guns) {
    for (auto& ref : guns) {
        WeaponController* gun = ref.get();
        if (!gun) continue; // a gun that is gone counts as destroyed
        Ammo::Weapon* weapon = gun->weapon.get();
        // A gun that has no weapon also counts as destroyed, and so does an empty list as a whole.
        if (weapon && weapon->State() != Ammo::WeaponState::Destroyed) return false;
    }
    return true;
}

void ScriptingArtilleryController::OnShotDownEvent(Ammo::ShotDownPayload payload) {
    // The subscription dates from Start, so reports can arrive before the phase begins; they must
    // not decide it.
    if (!_isRunning) return;
    if (payload.IsEnemyReport) {
        if (AllDestroyed(_enemyWeapons)) Complete();
    } else if (AllDestroyed(allyWeapon)) {
        Fail();
    }
}

void ScriptingArtilleryController::SpawnWeapon(const std::vector<WeaponLevelDataConfig>& config, bool isAlly,
                                               bool isRandom) {
    GameBattleScope* scope = Eng::DI::LifetimeScope::Find<GameBattleScope>();
    int32_t k = 0;
    for (const auto& entry : config) {
        if (entry.amount <= 0) continue;
        WeaponController* templ = entry.weaponController.get();
        float r = 0.0f;
        for (int32_t i = 0; i < entry.amount; ++i) {
            // The offset grows from gun to gun and restarts with each entry, while k runs on
            // across entries. With start 10, step 2 and draws of 5 then 6, the first two guns
            // stand at 10 + 0 + 5 = 15 and 10 + 2 + 11 = 23.
            if (isRandom) r += Eng::Random::Range(2.0f * entry.stepSpawnPosition, 5.0f * entry.stepSpawnPosition);
            if (!templ) continue;
            // Taken inactive so the battle's scope fills its injected fields before it wakes.
            Eng::GameObject* go = MorvaGames::QuonPool::QuonPoolManager::Take(&templ->gameObject(), false);
            if (scope && scope->Container()) scope->Container()->InjectGameObject(*go);
            go->SetActive(true);
            auto* gun = go->GetComponent<WeaponController>();
            if (!gun) continue;
            gun->SetDirection(Ammo::WeaponDirection::Left);
            go->transform().SetPosition(
                {entry.startSpawnPosition + entry.stepSpawnPosition * static_cast<float>(k) + r, entry.positionSpawnY, 0.0f});
            if (Ammo::Weapon* weapon = gun->weapon.get()) weapon->weaponId = isAlly ? k : -1;
            _enemyWeapons.emplace_back(gun);
            ++k;
        }
    }
}

} // namespace Velk21::GameBattleController
