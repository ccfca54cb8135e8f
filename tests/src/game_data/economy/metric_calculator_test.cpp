// The battle reward formulas: coins from the destroyed enemy cost, stars from the battle time.
#include "src/game_data/economy/MetricCalculator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using Enemy = IDEnemyInventoryItem;
// Checks the two reward formulas with tables of cases. Each case gets a fresh calculator from
// Calculator, with the same cost table and its own ratio or best time, so the cases share no
// state. The largest 32-bit value serves both as an enemy cost that forces overflow and as the
// result expected when a reward is clamped.
constexpr int32_t kMax32 = std::numeric_limits<int32_t>::max();

MetricCalculator Calculator(float ratio, float bestTime) {
    MetricCalculator m;
    m.metricData = {ratio, bestTime};
    m.enemyWeaponCostDataConfig = std::make_shared<EnemyInventoryDataConfig>();
    // The table holds a zero cost, a repeated id and a huge cost on purpose, and leaves Mat49 out
    // so that one case can ask for an unknown id.
    m.enemyWeaponCostDataConfig->enemyWeaponCosts = {
        {Enemy::Howitzer_105mm, 20}, {Enemy::RPD, 7}, {Enemy::MAS_36, 3}, {Enemy::M1_Garand, 0},
        {Enemy::Howitzer_105mm, 999},   // a later duplicate is never used
        {Enemy::Soldier_Infantry, kMax32}};
    return m;
}

struct CoinCase {
    // Becomes the suffix of the test's name, so it must be unique within its table and use only
    // letters, digits and underscores.
    const char* name;
    float ratio;
    std::vector<BattleReportDataEnemyModel> destroyed;
    int32_t coins;
};

class CoinReward : public ::testing::TestWithParam<CoinCase> {};

TEST_P(CoinReward, IsTheCostSumTimesTheRatioTruncatedAndHeldInRange) {
    const CoinCase& c = GetParam();
    EXPECT_EQ(Calculator(c.ratio, 60).GetCoinRewardBattle(c.destroyed), c.coins);
}

// The first case is 3 * 20 + 5 * 7 = 95, and half of that, 47.5, is cut to 47. The unknown id adds
// 0, leaving 3 * 2.0 = 6. Three infantry cost 6442450941, beyond 32 bits, so the sum has to be
// held in a wider type before it is clamped.
INSTANTIATE_TEST_SUITE_P(
    Tallies, CoinReward,
    ::testing::Values(
        CoinCase{"HalfOf95Is47", 0.5f, {{3, Enemy::Howitzer_105mm}, {5, Enemy::RPD}}, 47},
        CoinCase{"OneAndAHalfOf3Is4", 1.5f, {{1, Enemy::MAS_36}}, 4},
        CoinCase{"EmptyListPaysNothing", 1.5f, {}, 0},
        CoinCase{"ZeroCostPaysNothing", 1.5f, {{9, Enemy::M1_Garand}}, 0},
        CoinCase{"UnknownIdCountsZero", 2.0f, {{4, Enemy::Mat49}, {1, Enemy::MAS_36}}, 6},
        CoinCase{"FirstCostEntryCounts", 1.0f, {{1, Enemy::Howitzer_105mm}}, 20},
        CoinCase{"HugeSumIsClampedNotWrapped", 1.0f, {{3, Enemy::Soldier_Infantry}}, kMax32},
        CoinCase{"HugeRewardIsClamped", 1000.0f, {{1, Enemy::Soldier_Infantry}}, kMax32},
        CoinCase{"NaNRatioPaysNothing", std::nanf(""), {{1, Enemy::RPD}}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct StarCase {
    const char* name;
    float best, time, max;
    int32_t stars;
};

class StarReward : public ::testing::TestWithParam<StarCase> {};

TEST_P(StarReward, DropsOneStarPerNinthOfTheSpanAndStaysFromOneToTen) {
    const StarCase& c = GetParam();
    EXPECT_EQ(Calculator(1, c.best).CalculateStarReward(c.time, c.max), c.stars);
}

// With best 60 and limit 240 the span is 180 s, so a star is worth 20 s and a ninth just begun
// already costs one. At 150 s, 90 / 20 = 4.5 counts as 5 and leaves 5 stars; at 60.5 s one star is
// gone. When the best time lies above the limit there is no span to divide, so the result is 10 up
// to the best time and 1 after it.
INSTANTIATE_TEST_SUITE_P(
    Times, StarReward,
    ::testing::Values(StarCase{"AtTheBestTime", 60, 60, 240, 10}, StarCase{"UnderTheBestTime", 60, 5, 240, 10},
                      StarCase{"JustOverTheBestTime", 60, 60.5f, 240, 9}, StarCase{"Halfway", 60, 150, 240, 5},
                      StarCase{"JustUnderTheLimit", 60, 239.5f, 240, 1}, StarCase{"AtTheLimit", 60, 240, 240, 1},
                      StarCase{"OverTheLimit", 60, 900, 240, 1},
                      StarCase{"BestAboveLimitUpToBest", 300, 280, 240, 10},
                      StarCase{"BestAboveLimitAfterBest", 300, 301, 240, 1},
                      StarCase{"NaNTimeIsOneStar", 60, std::nanf(""), 240, 1}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
