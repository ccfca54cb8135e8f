// The shipped economy without ads: winning the battles in order pays for what every later
// battle requires, and later battles still take most of what was earned.
#include "tests/support/PersistenceFixture.h"

#include "src/game_data/economy/GamePurchaseProcessor.h"
#include "src/game_data/economy/MetricCalculator.h"
#include "src/game_data/records/CatalogueLoader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace PersistenceTesting;
using Cat = IDCategoryInventoryItem;

namespace {

constexpr int32_t kCoin = EnumToInt(IDCurrencyItem::VelkCoin);

// The enemy forces each battle fields on Normal at the least (howitzers, infantry, machine-gun
// bunkers); a win is counted as destroying exactly these.
struct DesignedEnemy {
    int32_t howitzers, infantry, bunkers;
};
const std::map<IDMapBattle, DesignedEnemy> kDesignedEnemies = {
    {IDMapBattle::Sarvo, {3, 0, 0}},   {IDMapBattle::Tessan, {3, 12, 0}},  {IDMapBattle::Orlin, {5, 0, 0}},
    {IDMapBattle::Fennet, {0, 25, 2}}, {IDMapBattle::Brasko, {6, 0, 0}},   {IDMapBattle::Tolvin, {4, 30, 0}},
    {IDMapBattle::Quarrin, {9, 0, 0}}, {IDMapBattle::Kelmor, {6, 30, 0}},  {IDMapBattle::Vantor, {0, 50, 4}},
    {IDMapBattle::Hollin, {12, 0, 0}}, {IDMapBattle::CommandBunker, {8, 50, 4}},
};

class CampaignEconomy : public PersistenceTest {
protected:
    void SetUp() override {
        PersistenceTest::SetUp();
        c = LoadGameCatalogues();
        inventory = std::make_shared<InventoryItemDataHolder>();
        inventory->fileName = "inventory_item_data";
        inventory->inventoryItemDataConfig = c.inventoryItemDataConfig;
        currency = std::make_shared<CurrencyItemDataHolder>();
        currency->fileName = "currency_item_data";
        currency->currencyItemDataConfig = c.currencyItemDataConfig;
        Await(inventory->LoadDataAsync());
        Await(currency->LoadDataAsync());
        processor.CurrencyItemDataHolder = currency;
        processor.InventoryItemDataHolder = inventory;
        processor.InventoryItemDataConfig = c.inventoryItemDataConfig;
        metric.metricData = c.metricData;
        metric.enemyWeaponCostDataConfig = c.enemyInventoryDataConfig;
    }
    int64_t Coins() { return currency->GetQuantityItemPlayerData(Cat::Currency, kCoin); }

    GameCatalogues c;
    std::shared_ptr<InventoryItemDataHolder> inventory;
    std::shared_ptr<CurrencyItemDataHolder> currency;
    GamePurchaseProcessor processor;
    MetricCalculator metric;
};

// Counts battle wins only: no mission rewards, no doubling ad, no quiz. Each battle: buy the
// packs that cover what is missing, enter (the required items are taken), fire every round, win
// (the weapons and soldiers come back, the rounds are spent) and earn the coin reward of the
// designed enemy forces.
TEST_F(CampaignEconomy, WinningInOrderOnNormalPaysForEveryBattleWithoutAds) {
    const auto& battles = *c.mapBattleDataConfig;
    std::printf("%-14s %8s %8s %8s %8s\n", "battle", "before", "bought", "left", "earned");
    int64_t earnedLast = 0;
    for (const auto& b : battles.Data()) {
        SCOPED_TRACE(EnumName(b.idBattle));
        const int64_t before = Coins();
        std::vector<MapBattleOwnedPerRequireItemData> rows;
        battles.IsAcceptToBattle(*inventory, b.idBattle, rows);
        for (const auto& row : rows) {
            if (row.IsEnough()) continue;
            const auto item = c.inventoryItemDataConfig->GetItem(row.idCategory, row.idInventoryItem);
            ASSERT_GT(item.quantityPack, 0);
            const int64_t missing = row.requireQuantity - row.ownedQuantity;
            const auto packs = static_cast<int32_t>((missing + item.quantityPack - 1) / item.quantityPack);
            bool bought = false;
            Await(processor.BuyItemRoutine(
                row.idCategory, row.idInventoryItem, packs, [&](auto) { bought = true; }, nullptr));
            ASSERT_TRUE(bought) << "cannot afford " << packs << " packs of " << EnumName(row.idInventoryItem)
                                << " with " << Coins() << " coins";
        }
        const int64_t spent = before - Coins();
        const int64_t left = Coins();
        ASSERT_TRUE(battles.IsAcceptToBattle(*inventory, b.idBattle, rows));
        Await(battles.ChangeQuantityRequireItem(inventory.get(), b.idBattle));
        for (const auto& r : battles.GetRequireBattleItem(b.idBattle).requireItemData)
            if (r.idCategory != Cat::Bullet)
                inventory->ChangeQuantityItemPlayerData(r.idCategory, EnumToInt(r.idInventoryItem), r.requireQuantity);

        const DesignedEnemy enemy = kDesignedEnemies.at(b.idBattle);
        const int32_t earned = metric.GetCoinRewardBattle({{enemy.howitzers, IDEnemyInventoryItem::Howitzer_105mm},
                                                          {enemy.infantry, IDEnemyInventoryItem::Soldier_Infantry},
                                                          {enemy.bunkers, IDEnemyInventoryItem::RPD}});
        ASSERT_GT(earned, 0);
        Await(currency->ChangeQuantityItemPlayerDataAsync(Cat::Currency, kCoin, earned));
        std::printf("%-14s %8lld %8lld %8lld %8d\n", std::string(EnumName(b.idBattle)).c_str(), static_cast<long long>(before),
                    static_cast<long long>(spent), static_cast<long long>(left), earned);

        if (b.idBattle != IDMapBattle::Sarvo) {
            EXPECT_GT(spent, 0) << "every later battle needs something bought";
        }
        // From the middle of the campaign on, a battle's purchases take so much that what is left
        // is less than the last battle paid: the player cannot coast on savings.
        if (EnumToInt(b.idBattle) >= EnumToInt(IDMapBattle::Brasko)) {
            EXPECT_LT(left, earnedLast) << "a later battle should cost real effort";
        }
        earnedLast = earned;
    }
}

} // namespace
