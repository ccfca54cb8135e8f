#pragma once
// Makes new daily missions. Every generated mission starts at 0, is generated now (UTC) for one
// day and pays coins; it listens on the bus from the moment it is made.
#include "src/game_data/missions/MissionBase.h"

#include <cstdint>
#include <memory>

namespace MorvaGames::Velk21::SystemMission {

class MissionGenerator {
public:
    MissionGenerator() = delete;

    // "daily_battle": play 1 battle, 50 coins.
    static std::shared_ptr<MissionDailyBattle> GenerateDailyBattle();
    // "win_battle": win `battleId` `amount` times, 100 coins each.
    static std::shared_ptr<MissionWinBattle> GenerateWinBattle(int32_t amount, IDMapBattle battleId);
    // "destroy_enemy": destroy `amount` units of `enemyId`, 8 coins each for howitzers, 4 for
    // anything else.
    static std::shared_ptr<MissionDestroyEnemy> GenerateDestroyEnemy(int32_t amount, IDEnemyInventoryItem enemyId);
    // Howitzers (6 to 12) or infantry (15 to 49), each kind and each target equally likely,
    // drawn from Eng::Random.
    static std::shared_ptr<MissionDestroyEnemy> GenerateDestroyEnemyRandom();
    // "daily_login": enter the home scene once, 50 coins.
    static std::shared_ptr<MissionDailyLogin> GenerateDailLogin();

    // The record every generated mission starts from.
    static MissionDataModel NewDailyRecord(const char* id, MissionType type, int32_t amountPass, int64_t coins);
};

} // namespace MorvaGames::Velk21::SystemMission
