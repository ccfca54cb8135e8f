#pragma once
// The battle reward formulas: coins from what the player destroyed, stars from how fast the battle
// was won. One shared instance, filled from metric_calculator.json and the enemy cost table.
#include "src/game_data/holders/BattleReportDataHolder.h"
#include "src/game_data/records/Catalogues.h"

#include <cstdint>
#include <memory>
#include <vector>

class MetricCalculator {
public:
    // Editor data: coins per unit of destroyed enemy cost, and the best battle time.
    MetricData metricData;
    // Editor data: the cost of each enemy unit; an empty reference counts every unit 0.
    std::shared_ptr<EnemyInventoryDataConfig> enemyWeaponCostDataConfig;

    // Sum of cost x amount over the destroyed units (a unit without a cost counts 0), times
    // ratioCoinPerBattle, truncated toward zero. The sum is kept in 64 bits and the result is
    // clamped to the 32-bit range (a NaN ratio pays 0). Pure.
    int32_t GetCoinRewardBattle(const std::vector<BattleReportDataEnemyModel>& enemyReportData) const;
    // 10 at or under bestTimePerBattle, 1 at or over maxTime, otherwise
    // floor(10 + (t - best) / (max - best) x -9), all in 32-bit floats; always 1 to 10. Pure.
    int32_t CalculateStarReward(float completionTime, float maxTime) const;
};
