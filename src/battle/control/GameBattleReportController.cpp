/*
 * Keeps two running tallies fed by the bus. Both handlers find or create the entry of their item
 * and add to it with a saturating sum. The subscriptions are made in Awake, so reports published
 * before it are not counted. A destroyed enemy is also announced in a message for the missions.
 */
#include "src/battle/control/GameBattleReportController.h"

#include "src/core/message/DisposableExtensions.h"
#include "src/core/message/MorvaPipe.h"
#include "src/game_data/GameMath.h"
#include "src/game_data/missions/MissionDataModel.h"

#include <cstdlib>

namespace Velk21::GameBattleController {

using MorvaMessage::DisposableExtensions;
using MorvaMessage::MorvaPipe;
namespace Ammo = MorvaGames::Velk43::Ammunition;

namespace {
// The entry of `id`, appended with amount 0 when the id is new.
template <class TModel, class TId>
TModel& Entry(std::vector<TModel>& list, TId id) {
    for (auto& entry : list)
        if (entry.idItem == id) return entry;
    TModel added;
    added.idItem = id;
    list.push_back(added);
    // The reference points into the vector and holds only until the next append, so callers use it
    // at once.
    return list.back();
}

// Sums stop at the 32-bit limits instead of wrapping.
int32_t Add(int32_t total, int64_t amount) { return GameMath::ClampToInt32(static_cast<int64_t>(total) + amount); }
} // namespace

void GameBattleReportController::Awake() {
    DisposableExtensions::DisposeOnDestroy(
        MorvaPipe::Subscriber<Ammo::ShotDownPayload>(this, &GameBattleReportController::OnShotDownEvent), *this);
    DisposableExtensions::DisposeOnDestroy(
        MorvaPipe::Subscriber<Ammo::AllyFirePayload>(this, &GameBattleReportController::OnAllyFireEvent), *this);
}

void GameBattleReportController::OnAllyFireEvent(Ammo::AllyFirePayload payload) {
    auto& entry = Entry(_allyReportData, static_cast<IDInventoryItem>(payload.IDInventory));
    // Widened to 64 bits first, so that even -2147483648 has a positive counterpart; an amount of
    // -3 adds 3.
    entry.amount = Add(entry.amount, std::llabs(static_cast<int64_t>(payload.Amount)));
}

void GameBattleReportController::OnShotDownEvent(Ammo::ShotDownPayload payload) {
    if (!payload.IsEnemyReport) return;
    const auto id = static_cast<IDEnemyInventoryItem>(payload.IDInventory);
    auto& entry = Entry(_enemyReportData, id);
    entry.amount = Add(entry.amount, 1);
    // Published after the tally is updated, so a handler that reads the enemy report already finds
    // this unit counted.
    MorvaPipe::Publish(MorvaGames::Velk21::SystemMission::MissionDestroyEnemyExtraData{id});
}

} // namespace Velk21::GameBattleController
