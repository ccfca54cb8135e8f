#pragma once
#include "src/battle/ammunition/WeaponPayloads.h"
#include "src/battle/control/ArtilleryLevelDataConfig.h"
#include "src/battle/control/ScriptingController.h"

#include <vector>

namespace Velk21::GameBattleController {

// An artillery duel: spawns the enemy guns, aims and bounds the camera, completes when every
// enemy gun is destroyed and fails (cause Artillery) when every listed player gun is.
class ScriptingArtilleryController : public ScriptingController {
public:
    using WeaponController = MorvaGames::Velk43::Ammunition::WeaponController;

    Eng::Ref<Eng::Transform> pointFocus;                             // the camera tracks it at the start
    std::vector<ArtilleryLevelDataConfig> artilleryEnemyLevelDataConfigs; // one per level
    std::vector<Eng::Ref<WeaponController>> allyWeapon;             // the player's guns in the scene
    Eng::Ref<Eng::Transform> minBound;                               // the camera's limits while it runs
    Eng::Ref<Eng::Transform> maxBound;

    ScriptingArtilleryController() { scriptingType = ScriptingType::Artillery; }

    // The enemy's guns spawned so far (they stay after the phase).
    const std::vector<Eng::Ref<WeaponController>>& EnemyWeapons() const { return _enemyWeapons; }
    // The player's guns the phase judges.
    const std::vector<Eng::Ref<WeaponController>>& AllyWeapons() const { return allyWeapon; }
    int32_t CurrentLevel() const { return _currentLevel; }

    // Chooses the level whose guns the phase spawns; a level past the list spawns none.
    void SetLevel(int32_t level);
    // Level 0, the base start, the enemy guns, then the camera's focus and bounds.
    void StartScripting(Callback onComplete, Callback onFail) override;
    void OnScripting() override {}
    // Publishes the cause Artillery, then the base failure steps.
    void Fail() override;
    // Stops judging shot-down reports.
    void EndScripting() override;

    // While running: completes when every enemy gun is destroyed (after an enemy report) and
    // fails when every listed player gun is (after a player report).
    void OnShotDownEvent(MorvaGames::Velk43::Ammunition::ShotDownPayload payload);
    // Spawns the guns of `config` from the pool, facing left, spaced along x (with random gaps
    // of 2 to 5 steps that accumulate within an entry when `isRandom`), injected by the battle's
    // scope before they wake, and lists them as the enemy's guns.
    void SpawnWeapon(const std::vector<WeaponLevelDataConfig>& config, bool isAlly, bool isRandom);

protected:
    void Start() override;

private:
    static bool AllDestroyed(const std::vector<Eng::Ref<WeaponController>>& guns);

    int32_t _currentLevel = 0;
    ArtilleryLevelDataConfig _currentEnemyConfig;
    std::vector<Eng::Ref<WeaponController>> _enemyWeapons;
};

} // namespace Velk21::GameBattleController
