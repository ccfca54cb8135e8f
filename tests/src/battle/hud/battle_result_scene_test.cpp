// The end of a campaign battle, played through the scene: the enemy's guns are destroyed through
// their health, the battle is won, the result modal opens with the battle's tallies and rewards,
// the doubling button is tapped, and the home button takes the player to the home scene. The
// save files then hold the win, the rewards, the lifetime report and the missions' progress.
#include "content/battle/ResultContent.h"
#include "content/front_end/home/HomeContent.h"
#include "content/ui/DialogContent.h"
#include "content/ui/RewardContent.h"
#include "content/ui/WidgetContent.h"
#include "src/battle/ammunition/WeaponController.h"
#include "src/battle/control/ScriptingArtilleryController.h"
#include "src/battle/entity_system/LifeEntityController.h"
#include "src/battle/hud/ResultBattleModal.h"
#include "src/core/language/LocaleHelper.h"
#include "src/game_data/missions/MissionDataModel.h"
#include "src/ui/dialogs/ModalContainer.h"
#include "tests/support/BattleSceneFixture.h"
#include "tests/support/HudFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using namespace BattleTesting;
using MorvaGames::EntitySystem::GameState;
using MorvaGames::Velk21::SystemMission::MissionType;
using MorvaGames::Velk21::IngameUICommon::ResultBattleModal;
namespace UI = MorvaGames::Core::UINavigator;
namespace Ammo = MorvaGames::Velk43::Ammunition;

// Drives a whole battle through the scene for both outcomes. Each test ends the battle, waits for
// the result modal, taps its buttons by pointer and reads the save files only after `Drain`. The
// modal is used only up to the home taps; the file checks work from values copied out before them.
class BattleResultSceneTest : public BattleSceneTest {
protected:
    // The base set-up must come first, because the loads below go through `root`. The content is
    // registered before any test can open the result modal or load the home scene.
    void SetUp() override {
        BattleSceneTest::SetUp();
        Content::RegisterDialogContent();
        Content::RegisterWidgetContent();
        Content::RegisterRewardContent();
        Content::RegisterHomeContent();
        Content::RegisterResultContent();
        // The rest of the start-up loads, in the game's order.
        Await(root->playerDataHolder->LoadDataAsync());
        Await(root->currencyItemDataHolder->LoadDataAsync());
        Await(root->battleReportDataHolder->LoadDataAsync());
        Await(root->missionDataHolder->LoadDataAsync());
    }

    // The modal on top of the stack once it has shown, or nullptr.
    ResultBattleModal* ShownResult() {
        // `back()` on an empty stack is undefined, so that case is ruled out first. A modal of
        // another type on top makes the cast give nullptr, and the polling loops in the tests
        // simply try again next frame.
        if (UI::ModalContainer::stackModal.empty()) return nullptr;
        return dynamic_cast<ResultBattleModal*>(UI::ModalContainer::stackModal.back().get());
    }
    // A tap (press and release) at the centre of `target`, through the pointer input.
    void Tap(const Eng::Component& target) {
        // The point is worked out once, so press and release land on the same spot even if the
        // target moves. Each gets its own frame, so the input sees a press and then a release, not
        // both at once.
        const Eng::Vec2 at = TestSupport::Hud::ScreenOf(target.transform());
        TestSupport::Hud::Press(at);
        Frame();
        TestSupport::Hud::Release(at);
        Frame();
    }
    nlohmann::json SavedData(const std::string& file) {
        const std::string text = PlainTextOf(file);
        // With exceptions turned off, unreadable text gives a discarded value. The expectation
        // below then fails with the file's name and text instead of a bare parse exception.
        auto json = nlohmann::json::parse(text, nullptr, false);
        EXPECT_FALSE(json.is_discarded()) << file << ": " << text;
        return json.is_discarded() ? nlohmann::json{} : json["data"];
    }
    // Returns the first entry's quantity, or -1 if the currency has no entry, so a missing entry
    // is not mistaken for a balance of 0.
    int64_t SavedCurrency(IDCurrencyItem id) {
        // Kept in a local because the loop holds a reference into it; looping straight over the
        // returned temporary would leave that reference dangling before C++23.
        const nlohmann::json data = SavedData("currency_item_data.dat");
        for (const auto& entry : data["DataRuntime"])
            if (entry["SubCategoryId"] == EnumToInt(id)) return entry["Quantity"].get<int64_t>();
        return -1;
    }
};

// The win's rewards are paid twice in all, once for the win and once for the ad. If the calculator
// gave 100 coins, the modal would show x200, then x400 after the ad, and the balance would rise by
// 400.
TEST_F(BattleResultSceneTest, AWonBattleOpensTheResultPaysOnceMoreForTheAdAndGoesHomeWithEverythingSaved) {
    Stock(IDMapBattle::Sarvo);
    // The balances are read after stocking, so anything stocking changes is already part of the
    // baseline.
    const int64_t coinsBefore = root->currencyItemDataHolder->GetQuantityItemPlayerData(
        IDCategoryInventoryItem::Currency, EnumToInt(IDCurrencyItem::VelkCoin));
    const int64_t starsBefore = root->currencyItemDataHolder->GetQuantityItemPlayerData(
        IDCategoryInventoryItem::Currency, EnumToInt(IDCurrencyItem::Star));
    const auto& required = root->mapBattleDataConfig->GetRequireBattleItem(IDMapBattle::Sarvo).requireItemData;
    // Taken before the battle is loaded and in the order of `required`; the inventory check at the
    // end pairs it with `usedOf` by index.
    std::vector<int64_t> heldBefore;
    for (const auto& need : required)
        heldBefore.push_back(root->inventoryItemDataHolder->GetQuantityItemPlayerData(need.idCategory, EnumToInt(need.idInventoryItem)));
    LoadBattle(IDMapBattle::Sarvo);
    ASSERT_NE(logic, nullptr);
    intro->btnCloseTutorial->Press();
    Frames(30);
    intro->btnSkip->Press();
    ASSERT_EQ(logic->gameState, GameState::Playing);
    Frames(60); // a second of battle

    // Every enemy gun of the duel is destroyed through its health.
    auto* duel = dynamic_cast<GBC::ScriptingArtilleryController*>(scripting->scriptingControllers.front().get());
    ASSERT_NE(duel, nullptr);
    // A copy, so destroying the guns cannot disturb the list being walked.
    const auto enemies = duel->EnemyWeapons();
    ASSERT_EQ(enemies.size(), 2u);
    for (const auto& gun : enemies) {
        auto* life = gun->GetComponent<MorvaGames::EntityLife::LifeEntityController>();
        ASSERT_NE(life, nullptr);
        // A single hit of exactly the health left. No frame runs between the last hit and the
        // check below, so the win has to be declared within the damage call itself.
        life->OnDamage(life->CurrentHealth());
    }
    ASSERT_EQ(logic->gameState, GameState::Win);
    // Read before another frame runs, so the star reward is worked out from the clock at the
    // moment of the win.
    const float remain = logic->timeBattleRemain;

    ResultBattleModal* modal = nullptr;
    // Stops at the first frame that shows the modal and gives up after 60, about a second.
    for (int i = 0; i < 60 && !modal; ++i) {
        Frame();
        modal = ShownResult();
    }
    ASSERT_NE(modal, nullptr);
    Frames(30); // its show transition
    // Two enemy howitzers destroyed; the ally tally is what the battle used of each required item.
    ASSERT_EQ(modal->EnemyReportData().size(), 1u);
    EXPECT_EQ(modal->EnemyReportData()[0].idItem, IDEnemyInventoryItem::Howitzer_105mm);
    EXPECT_EQ(modal->EnemyReportData()[0].amount, 2);
    std::vector<int32_t> usedOf;
    for (const auto& need : required) {
        // Stays -1 when the report has no entry for the item, which keeps a missing entry from
        // passing as "none used".
        int32_t used = -1;
        for (const auto& entry : modal->AllyReportData())
            if (entry.idItem == need.idInventoryItem) used = entry.amount;
        const int32_t left = logic->GameBattleInventory()->GetQuantityItemInGame(need.idCategory, need.idInventoryItem);
        // With 10 required and 7 left in the battle's inventory, the report must say 3.
        EXPECT_EQ(used, need.requireQuantity - left) << EnumToInt(need.idInventoryItem);
        usedOf.push_back(used);
    }
    const auto& calculator = *Content::BattleMetricCalculator();
    const int32_t coins = 2 * calculator.GetCoinRewardBattle(modal->EnemyReportData());
    // The first argument is the time spent: with a limit of 120 s and 119 s left, it is 1 s.
    const int32_t stars = 2 * calculator.CalculateStarReward(logic->MaxTimeBattle() - remain, logic->MaxTimeBattle());
    // With a reward of 0, the doubling and balance checks below would pass without anything being
    // paid.
    ASSERT_GT(coins, 0);
    EXPECT_EQ(modal->CoinReward(), coins);
    EXPECT_EQ(modal->StarReward(), stars);
    EXPECT_EQ(modal->txtCoinReward->text(), "x" + std::to_string(coins));
    EXPECT_TRUE(modal->winCanvasGroup->gameObject().activeSelf());
    EXPECT_FALSE(modal->loseCanvasGroup->gameObject().activeSelf());

    // The doubling ad, tapped twice: it pays the win's rewards once more, once.
    Eng::Ads::AdSdkStandIn::WaitUntilIdle();
    Frames(15);
    ASSERT_TRUE(root->rewardAdsController->IsCanShowAd());
    Tap(*modal->btnClaimX2Reward);
    Tap(*modal->btnClaimX2Reward);
    Eng::Ads::AdSdkStandIn::WaitUntilIdle();
    for (int i = 0; i < 10; ++i) Pump();
    EXPECT_EQ(modal->txtCoinReward->text(), "x" + std::to_string(2 * coins));
    EXPECT_EQ(modal->txtStarReward->text(), "x" + std::to_string(2 * stars));
    EXPECT_FALSE(modal->btnClaimX2Reward->gameObject().activeSelf());
    // A second payment, had the second tap led to one, gets time to arrive before the balance is
    // read.
    Eng::Ads::AdSdkStandIn::WaitUntilIdle();
    for (int i = 0; i < 10; ++i) Pump();
    EXPECT_EQ(root->currencyItemDataHolder->GetQuantityItemPlayerData(IDCategoryInventoryItem::Currency,
                                                                      EnumToInt(IDCurrencyItem::VelkCoin)),
              coinsBefore + 2 * coins);

    // Home, tapped twice: one load of the home scene.
    Tap(*modal->btnHome);
    // This tap still goes through the modal, so the modal has to outlive the two frames of the
    // first tap.
    Tap(*modal->btnHome);
    for (int i = 0; i < 30; ++i) Pump();
    ASSERT_NE(Eng::SceneManager::GetActiveScene(), nullptr);
    EXPECT_EQ(Eng::SceneManager::GetActiveScene()->name(), "HomeMenu");
    // Runs before the first file is read, so that work still pending after the scene change is not
    // missed.
    Drain();

    // The files, read back as stored.
    EXPECT_EQ(SavedCurrency(IDCurrencyItem::VelkCoin), coinsBefore + 2 * coins);
    EXPECT_EQ(SavedCurrency(IDCurrencyItem::Star), starsBefore + 2 * stars);
    const auto report = SavedData("battle_report_data.dat");
    ASSERT_EQ(report["dataEnemy"].size(), 1u);
    EXPECT_EQ(report["dataEnemy"][0]["idItem"], 1);
    EXPECT_EQ(report["dataEnemy"][0]["amount"], 2);
    EXPECT_EQ(report["dataAlly"].size(), required.size());
    // What the battle did not use is back in the inventory.
    const nlohmann::json inventory = SavedData("inventory_item_data.dat");
    // Category and item id are matched together. An item held 12 times with 3 used must be saved
    // as 9.
    for (size_t i = 0; i < required.size(); ++i) {
        int64_t saved = -1;
        for (const auto& entry : inventory["DataRuntime"])
            if (entry["CategoryId"] == EnumToInt(required[i].idCategory) &&
                entry["SubCategoryId"] == EnumToInt(required[i].idInventoryItem))
                saved = entry["Quantity"].get<int64_t>();
        EXPECT_EQ(saved, heldBefore[i] - usedOf[i]) << EnumToInt(required[i].idInventoryItem);
    }
    const auto battles = SavedData("map_battle_data.dat")["DataRuntime"];
    // Rows are taken by position: the battle just won comes first, and winning it unlocks the one
    // after it.
    EXPECT_EQ(battles[0]["mapBattlePlayNormalStatus"], EnumToInt(MapBattlePlayStatus::Won));
    EXPECT_EQ(battles[1]["mapBattlePlayNormalStatus"], EnumToInt(MapBattlePlayStatus::Unlocked));
    // The missions heard the battle once: played, won (this battle), two howitzers destroyed.
    const auto missions = SavedData("mission_data.dat")["dataRuntime"];
    ASSERT_FALSE(missions.empty());
    for (const auto& mission : missions) {
        SCOPED_TRACE(mission.dump());
        const auto type = static_cast<MissionType>(mission["missionType"].get<int>());
        // The field may hold something other than a string, and `get<std::string>()` would throw
        // on it. The comparisons below are on exact text, so spacing in the stored JSON matters.
        const std::string extra = mission["extraDataJson"].is_string() ? mission["extraDataJson"].get<std::string>() : "";
        if (type == MissionType::DailyBattle) {
            EXPECT_EQ(mission["amount"], 1);
        } else if (type == MissionType::WinBattle && extra == R"({"battleId":1})") {
            EXPECT_EQ(mission["amount"], 1);
        } else if (type == MissionType::DestroyEnemy && extra == R"({"enemyId":1})") {
            EXPECT_EQ(mission["amount"], 2);
        }
    }
}

// The loss comes from the clock alone, with no gun destroyed. Unlike a win, it reports the full
// required quantity whatever is left: with 5 required and none fired, a win would report 0 and a
// loss reports 5.
TEST_F(BattleResultSceneTest, ALostBattleReportsEveryRequiredItemUsedPaysNothingAndGoesHome) {
    Stock(IDMapBattle::Sarvo);
    const int64_t coinsBefore = root->currencyItemDataHolder->GetQuantityItemPlayerData(
        IDCategoryInventoryItem::Currency, EnumToInt(IDCurrencyItem::VelkCoin));
    LoadBattle(IDMapBattle::Sarvo);
    ASSERT_NE(logic, nullptr);
    intro->btnCloseTutorial->Press();
    Frames(30);
    intro->btnSkip->Press();
    logic->timeBattleRemain = 0.5f; // the clock runs out half a second later
    ResultBattleModal* modal = nullptr;
    // 120 frames are about two seconds, enough for the half second left on the clock and for the
    // modal to open.
    for (int i = 0; i < 120 && !modal; ++i) {
        Frame();
        modal = ShownResult();
    }
    ASSERT_NE(modal, nullptr);
    EXPECT_EQ(logic->gameState, GameState::Lose);
    Frames(30);
    EXPECT_TRUE(modal->loseCanvasGroup->gameObject().activeSelf());
    // Looked up by key, so the check holds in whichever language is active.
    EXPECT_EQ(modal->txtLose->text(), MorvaGames::LocaleHelper::GetLocale("lose_cause_0"));
    const auto& required = root->mapBattleDataConfig->GetRequireBattleItem(IDMapBattle::Sarvo).requireItemData;
    // The sizes must match before the loop indexes both lists; the report keeps the order of
    // `required`.
    ASSERT_EQ(modal->AllyReportData().size(), required.size());
    for (size_t i = 0; i < required.size(); ++i) {
        EXPECT_EQ(modal->AllyReportData()[i].idItem, required[i].idInventoryItem);
        EXPECT_EQ(modal->AllyReportData()[i].amount, required[i].requireQuantity);
    }
    Tap(*modal->btnHome);
    for (int i = 0; i < 30; ++i) Pump();
    ASSERT_NE(Eng::SceneManager::GetActiveScene(), nullptr);
    EXPECT_EQ(Eng::SceneManager::GetActiveScene()->name(), "HomeMenu");
    Drain();

    EXPECT_EQ(SavedCurrency(IDCurrencyItem::VelkCoin), coinsBefore);
    const auto battles = SavedData("map_battle_data.dat")["DataRuntime"];
    // A lost battle stays open to play and is not marked as won.
    EXPECT_EQ(battles[0]["mapBattlePlayNormalStatus"], EnumToInt(MapBattlePlayStatus::Unlocked));
    const auto report = SavedData("battle_report_data.dat");
    EXPECT_TRUE(report["dataEnemy"].empty());
    ASSERT_EQ(report["dataAlly"].size(), required.size());
    for (size_t i = 0; i < required.size(); ++i) EXPECT_EQ(report["dataAlly"][i]["amount"], required[i].requireQuantity);
    // Fails the test if no daily battle mission is found; expectations inside the loop alone would
    // pass when nothing matches.
    bool playedCounted = false;
    const nlohmann::json missions = SavedData("mission_data.dat")["dataRuntime"];
    for (const auto& mission : missions) {
        if (static_cast<MissionType>(mission["missionType"].get<int>()) == MissionType::DailyBattle)
            playedCounted = mission["amount"] == 1;
        // Checked for every win mission, whichever battle it names, since a loss may advance none
        // of them.
        if (static_cast<MissionType>(mission["missionType"].get<int>()) == MissionType::WinBattle) {
            EXPECT_EQ(mission["amount"], 0);
        }
    }
    EXPECT_TRUE(playedCounted);
}

} // namespace
