#pragma once
// The battle's editor content: the templates of every weapon of both sides with their
// projectiles and hit and explosion effects (tuned in content/data/battle/weapons.json), the
// project's battle layers and collision matrix, the shared entity registry, and the test battle
// scene built from content/data/battle/test_battle.json.
#include "src/battle/entity_system/EntityDataSO.h"

#include "engine/audio/AudioMixer.h"
#include "engine/math/Vec.h"

namespace Eng {
class GameObject;
}

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Content {

// Registers every battle template builder and the test battle scene (idempotent).
void RegisterBattleContent();

// The one entity registry shared by every battle scene and every battle template.
const std::shared_ptr<MorvaGames::EntitySystem::EntityDataSO>& BattleEntityData();

// Mixer group the weapons' and explosions' audio sources play through (the effects channel);
// set it before the templates are first built. None: straight to the master output.
void SetBattleSfxGroup(Eng::AudioMixerGroup* group);

// Project layers of the battle.
namespace BattleLayers {
inline constexpr int Default = 0;
inline constexpr int Ground = 6;
inline constexpr int AllyUnit = 7;
inline constexpr int EnemyUnit = 8;
inline constexpr int AllyGun = 9;
inline constexpr int EnemyGun = 10;
inline constexpr int AllyProjectile = 11;
inline constexpr int EnemyProjectile = 12;
inline constexpr int Obstacle = 13;
inline constexpr int GrabTrigger = 14;
inline constexpr int Checkpoint = 15;

constexpr uint32_t Bit(int layer) { return 1u << layer; }
// What the player's projectiles react to, and what their blasts reach (no friendly fire).
inline constexpr uint32_t AllyProjectileMask = Bit(Ground) | Bit(EnemyUnit) | Bit(EnemyGun) | Bit(Obstacle);
inline constexpr uint32_t EnemyProjectileMask = Bit(Ground) | Bit(AllyUnit) | Bit(AllyGun) | Bit(Obstacle);
inline constexpr uint32_t AllyBlastMask = Bit(EnemyUnit) | Bit(EnemyGun) | Bit(Obstacle);
inline constexpr uint32_t EnemyBlastMask = Bit(AllyUnit) | Bit(AllyGun) | Bit(Obstacle);
} // namespace BattleLayers

// Names the battle layers and sets the collision matrix of the current engine's 2D world:
// projectiles meet only the ground, the other side's units and guns and obstacles; guns meet
// the ground.
void ApplyBattlePhysicsSettings();

// ---- templates -------------------------------------------------------------------------------

enum class BattleSide { Ally, Enemy };

// Template keys: "gun_<weapon>" for a weapon of the catalogue (its side is part of its tuning),
// "<projectile>_ally" / "<projectile>_enemy" and "<effect>_ally" / "<effect>_enemy".
std::string WeaponTemplateKey(const std::string& weapon);
std::string SideTemplateKey(const std::string& name, BattleSide side);
// The weapon names of the catalogue, in file order.
std::vector<std::string> BattleWeaponNames();

// ---- the test battle ------------------------------------------------------------------------

inline constexpr const char* kTestBattleScene = "TestBattle";

struct BattleGunPlacement {
    std::string weapon; // a weapon name of the catalogue
    float x = 0.0f;
    int32_t weaponId = 0;
    float barrelAngle = 0.0f; // 0: the weapon's default
};

// A soldier of the test battle's squads, standing on the ground at `x`.
struct BattleSoldierPlacement {
    std::string soldier; // a soldier name of the catalogue, of the squad's side
    float x = 0.0f;
};

struct BattleSceneData {
    std::string name;
    float groundMinX = 0.0f, groundMaxX = 0.0f, groundTopY = 0.0f, groundThickness = 1.0f;
    Eng::Vec2 cameraMinBounds, cameraMaxBounds;
    std::optional<Eng::Vec2> cameraStart; // where the view starts; the lower bound when not set
    float cameraSize = 10.0f;
    std::vector<BattleGunPlacement> allyGuns;  // face right
    std::vector<BattleGunPlacement> enemyGuns; // face left
    std::vector<BattleSoldierPlacement> allySquad;  // optional; the first is the player's soldier
    std::vector<BattleSoldierPlacement> enemySquad; // optional
};

// Reads a battle scene file; throws std::runtime_error naming the file and the problem.
BattleSceneData LoadBattleSceneData(const std::filesystem::path& file);
const BattleSceneData& TestBattleData();
std::filesystem::path BattleDataDirectory();

// What BuildBattleScene made that a battle's scripting refers to.
struct BattleSceneObjects {
    Eng::GameObject* ground = nullptr;
    Eng::GameObject* cameraRig = nullptr;
    Eng::GameObject* camera = nullptr;
    Eng::GameObject* canvas = nullptr;       // the battle canvas (the drag surface is its first child)
    std::vector<Eng::GameObject*> allyGuns;  // in data order
    std::vector<Eng::GameObject*> enemyGuns;
};

// Builds the scene's objects in the scene being built (or the active scene): registry driver,
// physics settings, ground, camera rig with bounds, and the guns.
BattleSceneObjects BuildBattleScene(const BattleSceneData& data);

} // namespace Content
