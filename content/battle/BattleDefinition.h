#pragma once
// A campaign battle as read from content/data/battles/<name>.json: terrain, camera, the
// player's guns, the scripted phases in order with their spawns, wind, light and the tuning per
// difficulty, the intro and tutorial texts.
#include "content/battle/BattleContent.h"
#include "src/battle/control/ScriptingType.h"
#include "src/game_data/records/GameEnums.h"

#include "engine/math/Vec.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Content {

// One enemy gun kind of an artillery phase: `amount` guns from x = start, `step` apart (plus
// the random gaps the phase adds), dropped at height y.
struct BattleEnemyGunSpawn {
    std::string weapon; // an enemy weapon of the catalogue
    int32_t amount = 0;
    float start = 0.0f;
    float step = 0.0f;
    float y = 0.0f;
};

// A soldier of an offensive phase and the x where it appears.
struct BattleSoldierSpawn {
    std::string soldier; // a soldier of the catalogue
    float x = 0.0f;
};

struct BattlePhaseData {
    Velk21::GameBattleController::ScriptingType type = Velk21::GameBattleController::ScriptingType::Artillery;
    float lightTimeToMin = 300.0f; // seconds for the light to dim to its minimum during the phase
    // Artillery: where the camera looks and the drag bounds while it runs; the enemy's guns.
    Eng::Vec2 focus, minBound, maxBound;
    std::vector<BattleEnemyGunSpawn> enemyGuns;
    // Offensive: both sides' soldiers and the checkpoint's x.
    std::vector<BattleSoldierSpawn> allies, enemies;
    float checkpointX = 0.0f;
};

// Tuning of one difficulty: how often the enemy's artillery calls come and when the first one.
struct BattleDifficultyData {
    float enemyCallInterval = 12.0f;
    float enemyCallFirstDelay = 20.0f;
    // Whether the earth bank before the player's guns stands; unset: the scene's own (it stands).
    std::optional<bool> cover;
    // The effect the enemy's shells start instead of their own (an effect of the catalogue);
    // empty: their own.
    std::string enemyShellEffect;
};

struct BattleDefinition {
    std::string file; // where it was read from, for errors
    IDMapBattle battle = IDMapBattle::None;
    BattleSceneData scene;              // ground, camera and the player's guns (no enemy guns)
    std::vector<Eng::Vec2> terrain;     // the surface's profile (x ascending), flat at ground.topY when empty
    std::vector<BattlePhaseData> phases; // in the order they run
    int32_t windMax = 3;                // strongest random wind, in whole steps
    float windChangeInterval = 5.0f;    // seconds between wind changes
    std::map<BattleDiffType, BattleDifficultyData> difficulty; // Normal, Hard and VeryHard
    std::string introKey;    // "common_table" key of the intro text
    std::string tutorialKey; // "common_table" key of the tutorial text

    // Height of the surface at x (the profile interpolated; flat beyond its ends).
    float SurfaceY(float x) const;
};

// Reads and checks one battle file; throws std::runtime_error naming the file and the field.
BattleDefinition LoadBattleDefinition(const std::filesystem::path& file);
// The battle files' folder (content/data/battles).
std::filesystem::path BattleDefinitionDirectory();
// The file of a battle: <folder>/<lower-case battle name>.json ("sarvo.json").
std::filesystem::path BattleDefinitionFile(IDMapBattle battle);

} // namespace Content
