// The battle's report: used items tallied as absolute amounts, enemy units counted one per
// destruction with a mission event each, the player's own losses left out, and entries kept in
// the order their items were first reported.
#include "src/battle/control/GameBattleReportController.h"
#include "src/game_data/missions/MissionDataModel.h"
#include "tests/support/EconomyFixture.h"
#include "tests/support/EngineFixture.h"

#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using Velk21::GameBattleController::GameBattleReportController;
using MorvaGames::Velk21::SystemMission::MissionDestroyEnemyExtraData;
using MorvaMessage::MorvaPipe;
namespace Ammo = MorvaGames::Velk43::Ammunition;

class BattleReportTest : public TestSupport::EngineTest {
protected:
    void SetUp() override { report = Eng::GameObject::Create("Report")->AddComponent<GameBattleReportController>(); }
    GameBattleReportController* report = nullptr;
};

TEST_F(BattleReportTest, UsedItemsAddUpAsAbsoluteAmountsInFirstReportOrder) {
    struct Fire {
        int32_t id, amount;
    };
    const Fire fires[] = {{70, 12}, {1, 1}, {70, -3}, {71, 0}, {1, std::numeric_limits<int32_t>::max()}};
    for (const Fire& f : fires) MorvaPipe::Publish(Ammo::AllyFirePayload{f.id, f.amount});
    const auto ally = report->GetAllyReportData();
    ASSERT_EQ(ally.size(), 3u);
    EXPECT_EQ(ally[0].idItem, IDInventoryItem::Bullet_105mm);
    EXPECT_EQ(ally[0].amount, 15);
    EXPECT_EQ(ally[1].idItem, IDInventoryItem::Howitzer_105mm);
    EXPECT_EQ(ally[1].amount, std::numeric_limits<int32_t>::max()); // held at the limit, never wrapped
    EXPECT_EQ(ally[2].idItem, IDInventoryItem::Bullet_7d62x25mm);
    EXPECT_EQ(ally[2].amount, 0);
    EXPECT_TRUE(report->GetEnemyReportData().empty());
}

TEST_F(BattleReportTest, EachEnemyUnitDestroyedCountsOnceAndTellsTheMissionsThePlayersLossesDoNot) {
    EconomyTesting::Heard<MissionDestroyEnemyExtraData> missions;
    struct ShotDown {
        int32_t id;
        bool enemy;
    };
    const ShotDown downs[] = {{1, true}, {1, false}, {1000, true}, {1, true}, {1000, false}};
    for (const ShotDown& d : downs) MorvaPipe::Publish(Ammo::ShotDownPayload{d.id, d.enemy});
    const auto enemy = report->GetEnemyReportData();
    ASSERT_EQ(enemy.size(), 2u);
    EXPECT_EQ(enemy[0].idItem, IDEnemyInventoryItem::Howitzer_105mm);
    EXPECT_EQ(enemy[0].amount, 2);
    EXPECT_EQ(enemy[1].idItem, IDEnemyInventoryItem::Soldier_Infantry);
    EXPECT_EQ(enemy[1].amount, 1);
    ASSERT_EQ(missions.payloads.size(), 3u);
    EXPECT_EQ(missions.payloads[0].enemyId, IDEnemyInventoryItem::Howitzer_105mm);
    EXPECT_EQ(missions.payloads[1].enemyId, IDEnemyInventoryItem::Soldier_Infantry);
    EXPECT_TRUE(report->GetAllyReportData().empty());
    // The lists handed out are copies.
    auto copy = report->GetEnemyReportData();
    copy[0].amount = 99;
    EXPECT_EQ(report->GetEnemyReportData()[0].amount, 2);
}

TEST_F(BattleReportTest, ADestroyedReportHearsNothingMore) {
    MorvaPipe::Publish(Ammo::ShotDownPayload{1, true});
    EconomyTesting::Heard<MissionDestroyEnemyExtraData> missions;
    Eng::Destroy(&report->gameObject());
    Frame();
    MorvaPipe::Publish(Ammo::ShotDownPayload{1, true});
    EXPECT_TRUE(missions.payloads.empty());
}

} // namespace
