#pragma once
// The soldier templates of both sides as read from content/data/battle/soldiers.json.
#include "content/battle/BattleContent.h"
#include "src/battle/characters/ArmyState.h"

#include <filesystem>
#include <string>
#include <vector>

namespace Content {

struct SoldierGunTuning {
    std::string weapon; // a weapon of the catalogue, same side
    MorvaGames::Ingame::GameCharacter::ArmyState action = MorvaGames::Ingame::GameCharacter::ArmyState::None;
};

struct SoldierTuning {
    enum class Ai { Ally, Rifleman, Bunker };
    std::string name;
    BattleSide side = BattleSide::Ally;
    Ai ai = Ai::Ally;
    std::string look;
    int32_t health = 100;
    float speed = 3.0f, maxSpeed = 3.0f;
    int32_t speedPercentage = 1;
    float jumpForce = 5.0f;
    std::vector<SoldierGunTuning> guns; // the first is the main gun
};

// Reads and checks the file; throws std::runtime_error naming the file and every problem (an
// unknown weapon, one of the other side, an unknown action or AI, a soldier without guns).
std::vector<SoldierTuning> LoadSoldierTuning(const std::filesystem::path& file);
// The game's soldiers, read once.
const std::vector<SoldierTuning>& SoldierCatalogue();

} // namespace Content
