/*
 * Builds the record of a new daily mission and wraps it in the live mission of its kind. The
 * generating methods share NewDailyRecord for the common fields and add only the id, type, target
 * amount and coins. For the kinds with a target, the mission's constructor writes that target into
 * the record.
 */
#include "src/game_data/missions/MissionGenerator.h"

#include "src/game_data/GameMath.h"

#include "engine/platform/Clock.h"
#include "engine/platform/Random.h"

#include <array>

namespace MorvaGames::Velk21::SystemMission {

namespace {
constexpr int32_t kDailyBattleCoins = 50;
constexpr int32_t kWinBattleCoinsEach = 100;
constexpr int32_t kHowitzerCoinsEach = 8;
constexpr int32_t kOtherEnemyCoinsEach = 4;
constexpr int32_t kDailyLoginCoins = 50;

// The reward is a 32-bit product; it stops at the 32-bit limits instead of overflowing.
int64_t Coins(int32_t amount, int32_t each) {
    // One factor is widened before the multiplication, so the product is exact when it is limited:
    // 30,000,000 times 100 gives 3,000,000,000, which becomes 2,147,483,647.
    return GameMath::ClampToInt32(static_cast<int64_t>(amount) * each);
}
} // namespace

MissionDataModel MissionGenerator::NewDailyRecord(const char* id, MissionType type, int32_t amountPass, int64_t coins) {
    MissionDataModel record;
    record.id = id;
    record.amount = 0;
    record.amountPass = amountPass;
    // SetTimeEnd reads both the start time and the cycle, so these two are set before it is
    // called.
    record.TimeStart = Eng::Clock::UtcNow();
    record.cycleType = MissionCycleType::Daily;
    record.SetTimeEnd();
    record.rewardData.rewards = {
        InventoryItemDataModel(IDCategoryInventoryItem::Currency, EnumToInt(IDCurrencyItem::VelkCoin), coins)};
    record.missionType = type;
    record.extraDataJson = std::nullopt;
    record.isClaimed = false;
    return record;
}

std::shared_ptr<MissionDailyBattle> MissionGenerator::GenerateDailyBattle() {
    return std::make_shared<MissionDailyBattle>(
        NewDailyRecord("daily_battle", MissionType::DailyBattle, 1, kDailyBattleCoins));
}

std::shared_ptr<MissionWinBattle> MissionGenerator::GenerateWinBattle(int32_t amount, IDMapBattle battleId) {
    return std::make_shared<MissionWinBattle>(
        NewDailyRecord("win_battle", MissionType::WinBattle, amount, Coins(amount, kWinBattleCoinsEach)), battleId);
}

std::shared_ptr<MissionDestroyEnemy> MissionGenerator::GenerateDestroyEnemy(int32_t amount,
                                                                           IDEnemyInventoryItem enemyId) {
    // Twelve howitzers pay 96 coins, while twelve units of another kind pay 48.
    const int32_t each = enemyId == IDEnemyInventoryItem::Howitzer_105mm ? kHowitzerCoinsEach : kOtherEnemyCoinsEach;
    return std::make_shared<MissionDestroyEnemy>(
        NewDailyRecord("destroy_enemy", MissionType::DestroyEnemy, amount, Coins(amount, each)), enemyId);
}

std::shared_ptr<MissionDestroyEnemy> MissionGenerator::GenerateDestroyEnemyRandom() {
    constexpr std::array<IDEnemyInventoryItem, 2> kinds = {IDEnemyInventoryItem::Howitzer_105mm,
                                                           IDEnemyInventoryItem::Soldier_Infantry};
    // The upper bound of Range is excluded, so the draw is 0 or 1: 0 selects howitzers and 1
    // infantry.
    const IDEnemyInventoryItem kind = kinds[static_cast<size_t>(Eng::Random::Range(0, 2) == 1 ? 1 : 0)];
    // The target is drawn after the kind because its range depends on it. Howitzer missions pay 48
    // to 96 coins and infantry missions 60 to 196.
    const int32_t target =
        kind == IDEnemyInventoryItem::Howitzer_105mm ? Eng::Random::Range(6, 13) : Eng::Random::Range(15, 50);
    return GenerateDestroyEnemy(target, kind);
}

std::shared_ptr<MissionDailyLogin> MissionGenerator::GenerateDailLogin() {
    return std::make_shared<MissionDailyLogin>(
        NewDailyRecord("daily_login", MissionType::DailyLogin, 1, kDailyLoginCoins));
}

} // namespace MorvaGames::Velk21::SystemMission
