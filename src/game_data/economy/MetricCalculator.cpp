/*
 * Computes coins and stars for a battle from the configured ratio, best time and unit costs. Both
 * formulas work in floats and pass through ToInt32, which keeps the conversion to an integer
 * inside the 32-bit range.
 */
#include "src/game_data/economy/MetricCalculator.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int64_t kMin32 = std::numeric_limits<int32_t>::min();
constexpr int64_t kMax32 = std::numeric_limits<int32_t>::max();

// A float as a 32-bit integer, rounded by `round` and held inside the 32-bit range; NaN is 0.
template <class Round>
int32_t ToInt32(float value, Round round) {
    if (std::isnan(value)) return 0;
    const double rounded = round(static_cast<double>(value));
    if (rounded <= static_cast<double>(kMin32)) return static_cast<int32_t>(kMin32);
    if (rounded >= static_cast<double>(kMax32)) return static_cast<int32_t>(kMax32);
    return static_cast<int32_t>(rounded);
}

} // namespace

int32_t MetricCalculator::GetCoinRewardBattle(const std::vector<BattleReportDataEnemyModel>& enemyReportData) const {
    int64_t sum = 0;
    for (const auto& enemy : enemyReportData) {
        const int64_t cost = enemyWeaponCostDataConfig ? enemyWeaponCostDataConfig->GetCost(enemy.idItem) : 0;
        // Clamped at each step, so the running sum stays within 32 bits and the cast below loses
        // nothing.
        sum = std::clamp(sum + cost * static_cast<int64_t>(enemy.amount), kMin32, kMax32);
    }
    const float coins = static_cast<float>(static_cast<int32_t>(sum)) * metricData.ratioCoinPerBattle;
    return ToInt32(coins, [](double v) { return std::trunc(v); });
}

int32_t MetricCalculator::CalculateStarReward(float completionTime, float maxTime) const {
    const float best = metricData.bestTimePerBattle;
    if (completionTime <= best) return 10;
    if (completionTime >= maxTime) return 1;
    // Past both checks maxTime is above best, so the divisor is positive. With best 60, maxTime
    // 180 and a time of 120, this gives 0.5 x -9 + 10 = 5.5, floored to 5.
    const float stars = (completionTime - best) / (maxTime - best) * -9.0f + 10.0f;
    // A NaN time fails both comparisons above and ends here.
    if (std::isnan(stars)) return 1;
    return std::clamp(ToInt32(stars, [](double v) { return std::floor(v); }), 1, 10);
}
