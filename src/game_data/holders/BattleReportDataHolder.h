#pragma once
// The lifetime battle report, in "battle_report_data.dat": how many of each of the player's
// items have been used and how many of each enemy unit destroyed, summed over every battle.
#include "src/game_data/records/GameEnums.h"
#include "src/game_data/storage/DataHolder.h"
#include "src/game_data/storage/IStructable.h"
#include "src/game_data/storage/RecordJson.h"

#include <cstdint>
#include <string>
#include <vector>

struct BattleReportDataAllyModel {
    int32_t amount = 0;
    IDInventoryItem idItem = IDInventoryItem::None;
};
GAME_JSON_RECORD_DECLARE(BattleReportDataAllyModel)

struct BattleReportDataEnemyModel {
    int32_t amount = 0;
    IDEnemyInventoryItem idItem = IDEnemyInventoryItem::None;
};
GAME_JSON_RECORD_DECLARE(BattleReportDataEnemyModel)

// The record of "battle_report_data": at most one tally per id, in the order the ids were first
// reported.
struct BattleReportDataRuntime : IStructable<BattleReportDataRuntime> {
    std::string id;
    std::vector<BattleReportDataAllyModel> dataAlly;
    std::vector<BattleReportDataEnemyModel> dataEnemy;

    BattleReportDataRuntime SetDefault() override {
        id.clear();
        return *this;
    }
    bool IsEmpty() const { return id.empty(); }
};
GAME_JSON_RECORD_DECLARE(BattleReportDataRuntime)

class BattleReportDataHolder final : public LocalDataHolder<BattleReportDataRuntime> {
public:
    // Loads the file; without a report identifier a new, empty report is made and saved before
    // the holder reports loaded. A failed save fails the load.
    Eng::Task<void> LoadDataAsync() override;

    // Adds one battle's tallies, in list order, and saves. A failed save is logged; the tallies
    // in memory keep the battle. Refused (logged, nothing saved) before the load has finished.
    Eng::Task<void> ChangeData(std::vector<BattleReportDataAllyModel> dataAlly,
                               std::vector<BattleReportDataEnemyModel> dataEnemy);

    // Adds `amount` to the tally of `id`, appending a tally for an id not reported before. Sums
    // stop at the limits of 32 bits.
    void SetDataAlly(IDInventoryItem id, int32_t amount);
    void SetDataEnemy(IDEnemyInventoryItem id, int32_t amount);
};
