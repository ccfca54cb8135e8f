/*
 * Keeps running tallies of allies and enemies by id in one saved report. Loading must finish
 * first, as ChangeData refuses to work before it. ChangeData then merges both lists in memory and
 * saves once at the end.
 */
#include "src/game_data/holders/BattleReportDataHolder.h"

#include "src/game_data/storage/RecordJsonDefine.h"

#include "src/game_data/GameMath.h"

#include "engine/platform/Random.h"

namespace {
constexpr const char* kTag = "BattleReportDataHolder";

template <class TModel, class TId>
void AddTally(std::vector<TModel>& list, TId id, int32_t amount) {
    for (auto& entry : list) {
        if (entry.idItem != id) continue;
        // The sum is formed in 64 bits before it is narrowed: 2,000,000,000 plus 500,000,000
        // reaches the clamp as 2,500,000,000 instead of overflowing.
        entry.amount = GameMath::ClampToInt32(static_cast<int64_t>(entry.amount) + amount);
        return;
    }
    TModel added;
    added.amount = amount;
    added.idItem = id;
    list.push_back(added);
}
} // namespace

Eng::Task<void> BattleReportDataHolder::LoadDataAsync() {
    data = co_await LoadDataLocalAsync();
    // An empty result means there is no report yet, so one is created with a fresh id and saved at
    // once, which lets later loads find the same id.
    if (data.IsEmpty()) {
        BattleReportDataRuntime report;
        report.id = Eng::Random::NewGuid();
        data = std::move(report);
        co_await SaveDataLocalAsync();
    }
    DoneLoadData();
}

Eng::Task<void> BattleReportDataHolder::ChangeData(std::vector<BattleReportDataAllyModel> dataAlly,
                                                   std::vector<BattleReportDataEnemyModel> dataEnemy) {
    if (RefusedBeforeLoad(kTag, "ChangeData")) co_return;
    for (const auto& entry : dataAlly) SetDataAlly(entry.idItem, entry.amount);
    for (const auto& entry : dataEnemy) SetDataEnemy(entry.idItem, entry.amount);
    co_await SaveDataLocalLoggingFailure(kTag);
}

// Adds to the stored tally and does not replace it: a stored 5 and an amount of 3 give 8.
void BattleReportDataHolder::SetDataAlly(IDInventoryItem id, int32_t amount) { AddTally(data.dataAlly, id, amount); }

void BattleReportDataHolder::SetDataEnemy(IDEnemyInventoryItem id, int32_t amount) {
    AddTally(data.dataEnemy, id, amount);
}

GAME_JSON_RECORD_DEFINE(BattleReportDataAllyModel, amount, idItem)
GAME_JSON_RECORD_DEFINE(BattleReportDataEnemyModel, amount, idItem)
GAME_JSON_RECORD_DEFINE(BattleReportDataRuntime, id, dataAlly, dataEnemy)
