#pragma once
// The battle scene's gunners and artillery calls, the per-difficulty enemy calls, the dimming
// light and the wind, tuned in content/data/battle/artillery_ai.json.
#include "content/battle/BattleContent.h"
#include "src/battle/ammunition/CannonBrainController.h"
#include "src/battle/ammunition/CannonBrainManager.h"
#include "src/battle/ammunition/WeaponController.h"
#include "src/battle/characters/ArmyEnemyManager.h"
#include "src/battle/control/AllyCallArtilleryCommand.h"
#include "src/battle/control/CallArtilleryController.h"
#include "src/battle/control/EnemyCallArtilleryCommand.h"
#include "src/battle/control/EnemyCallArtilleryDiffController.h"
#include "src/battle/control/GlobalLightController.h"
#include "src/battle/control/WindController.h"

#include "engine/math/Vec.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Content {

struct BrainTuning {
    std::vector<std::string> enemyTags;
    float ratioHeadShot = 1.0f;
    float timePrepare = 0.0f;
    float missRange = 1.0f;
};

struct ArtilleryAiTuning {
    BrainTuning allyBrain, enemyBrain;
    float delayStep = 0.2f;
    int32_t maxCallCount = 10;
    float intervalSeconds = 3.0f, startDelay = 0.0f, randomJitter = 0.0f;
    std::vector<Velk21::GameBattleController::DiffData<Velk21::GameBattleController::EnemyCallArtilleryDiffData>>
        enemyCallDifficulty;
    float intensityMin = 0.01f, intensityMax = 1.0f;
    std::vector<Velk21::GameBattleController::LightTimeToMinData> lightTimeToMin;
    float windForceStep = 0.1f, changeInterval = 5.0f;
    int32_t maxRandomWind = 3;
    bool enableRandomWind = true;
};

// Reads and checks the tuning file; every problem is reported at once (std::runtime_error).
ArtilleryAiTuning LoadArtilleryAiTuning(const std::filesystem::path& file);
// The tuning of the game's data directory, read once.
const ArtilleryAiTuning& ArtilleryAi();

// Adds a gunner to a built gun, driving its WeaponController and Mortar with its side's tuning;
// nothing (nullptr) for a gun without a mortar.
MorvaGames::Velk43::Ammunition::CannonBrainController* AddCannonBrain(Eng::GameObject& gun, BattleSide side);

// What the scene hands in: each side's guns (asked at each call), the enemy's soldiers (the
// player's calls land on the leftmost), and the area the wind blows through.
struct ArtilleryAiWiring {
    std::function<std::vector<Eng::Ref<MorvaGames::Velk43::Ammunition::WeaponController>>()> allyGuns;
    std::function<std::vector<Eng::Ref<MorvaGames::Velk43::Ammunition::WeaponController>>()> enemyGuns;
    MorvaGames::Ingame::GameCharacter::ArmyEnemyManager* enemyManager = nullptr;
    Eng::Vec2 windCenter{};
    Eng::Vec2 windSize{400.0f, 200.0f};
};

struct ArtilleryAiObjects {
    MorvaGames::Velk43::Ammunition::CannonBrainManager* manager = nullptr;
    MorvaGames::Velk21::GameBattleController::CallArtilleryController* allyCalls = nullptr;
    MorvaGames::Velk21::GameBattleController::CallArtilleryController* enemyCalls = nullptr;
    MorvaGames::Velk21::GameBattleController::AllyCallArtilleryCommand* allyCommand = nullptr;
    MorvaGames::Velk21::GameBattleController::EnemyCallArtilleryCommand* enemyCommand = nullptr;
    // Injected by the battle's scope (list it there) to read the difficulty being played.
    Velk21::GameBattleController::EnemyCallArtilleryDiffController* enemyCallDiff = nullptr;
    Velk21::GameBattleController::GlobalLightController* light = nullptr;
    Velk21::GameBattleController::WindController* wind = nullptr;
};

// Builds the scene objects of the gunners, the calls, the enemy's timed calls with their
// difficulty picker, the global light and the wind in the scene being built.
ArtilleryAiObjects BuildArtilleryAi(const ArtilleryAiWiring& wiring);

} // namespace Content
