#pragma once
#include "src/battle/characters/ArmyController.h"
#include "src/game_data/records/GameEnums.h"

#include <cstdint>
#include <vector>

namespace Velk21::GameBattleController {

// One allied soldier of an offensive level and where it appears.
struct OffensiveSpawnAllyData {
    Eng::Ref<MorvaGames::Ingame::GameCharacter::ArmyController> armyController; // the soldier's template
    Eng::Ref<Eng::Transform> spawnPoint;
    IDInventoryItem idWeaponCategory = IDInventoryItem::None; // not read by any rule
};

// One enemy soldier of an offensive level and where it appears.
struct OffensiveSpawnEnemyData {
    Eng::Ref<MorvaGames::Ingame::GameCharacter::ArmyController> armyController; // the soldier's template
    Eng::Ref<Eng::Transform> spawnPoint;
    IDEnemyInventoryItem idWeaponCategory = IDEnemyInventoryItem::None; // not read by any rule
};

// The soldiers of one offensive level, allies first.
struct OffensiveDataLevel {
    std::vector<OffensiveSpawnAllyData> allyData;
    std::vector<OffensiveSpawnEnemyData> enemyData;
};

// The levels of an offensive (at least one).
struct OffensiveDataConfig {
    std::vector<OffensiveDataLevel> offensiveData;

    // The entry at `level`, or the last entry when `level` is outside the list (an empty level
    // when there is none).
    OffensiveDataLevel GetLevelData(int32_t level) const {
        if (offensiveData.empty()) return {};
        if (level < 0 || static_cast<size_t>(level) >= offensiveData.size()) return offensiveData.back();
        return offensiveData[static_cast<size_t>(level)];
    }
};

} // namespace Velk21::GameBattleController
