#pragma once
// The weapon catalogue of the battle as read from content/data/battle/weapons.json.
#include "content/battle/BattleContent.h"
#include "src/battle/camera/CameraShakePayload.h"
#include "src/game_data/records/GameEnums.h"

#include "engine/math/Color.h"
#include "engine/math/Vec.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace Content {

struct EffectTuning {
    enum class Kind { Damage, Explode, Fan };
    std::string name;
    Kind kind = Kind::Damage;
    int32_t damage = 0;
    float timeLife = 0.0f;
    float radius = 0.0f;
    float shockForce = 0.0f;
    MorvaGames::CameraBehaviours::ShakeIntensity shake = MorvaGames::CameraBehaviours::ShakeIntensity::Strong;
    float angle = 90.0f;
    int32_t rayCount = 9;
    std::string hit;   // the damage effect an explosion starts on each hit
    std::string sound; // explosion clip
    Eng::Color color;
    float size = 0.1f;     // particle size
    int particles = 8;     // hit burst
    float speed = 3.0f;    // hit burst speed
};

struct ProjectileTuning {
    enum class Kind { Bullet, Shell, Grenade };
    std::string name;
    Kind kind = Kind::Bullet;
    float moveSpeed = 0.0f;
    float lifeTime = 0.6f;
    float timeToExplode = 5.0f;
    float radius = 0.05f;
    float mass = 1.0f;
    Eng::Vec2 throwOffset; // where the grenade's forceAngular child sits
    std::string effect;
    Eng::Color color;
    float length = 0.2f;
    bool hasTrail = false;
    Eng::Color trail;
};

struct WeaponTuning {
    enum class Kind { Mortar, MachineGun, FakeMortar };
    std::string name;
    BattleSide side = BattleSide::Ally;
    Kind kind = Kind::Mortar;
    IDCategoryInventoryItem itemCategory = IDCategoryInventoryItem::Weapon;
    int32_t item = 0; // IDInventoryItem (player) or IDEnemyInventoryItem (enemy)
    IDInventoryItem ammo = IDInventoryItem::None;
    int32_t magazine = 35;
    float speedAttack = 0.0f;
    float timeCoolDown = 0.0f;
    float initialVelocity = 50.0f;
    float fireDelay = 0.0f;
    float defaultAngle = 45.0f, minAngle = 45.0f, maxAngle = 85.0f;
    std::string projectile;
    int32_t health = 0; // 0: no health of its own (carried by a soldier)
    std::string look;
    std::string sound;
    std::string reload;
};

struct BattleTuning {
    std::map<std::string, EffectTuning> effects;
    std::map<std::string, ProjectileTuning> projectiles;
    std::vector<WeaponTuning> weapons; // file order

    const WeaponTuning* FindWeapon(const std::string& name) const;
};

// Reads and checks the catalogue; throws std::runtime_error naming the file and every problem.
BattleTuning LoadBattleTuning(const std::filesystem::path& file);
// The catalogue of the content directory, read once.
const BattleTuning& Tuning();

} // namespace Content
