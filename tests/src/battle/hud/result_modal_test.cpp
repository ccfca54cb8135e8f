// The result modal on the game's own data and holders: what a won and a lost battle pay,
// announce and save, the doubling ad (once, and nothing without an ad), and the battle UI
// controller filling the modal only after the battle's stock has been settled.
#include "content/battle/ResultContent.h"
#include "content/ui/DialogContent.h"
#include "content/ui/WidgetContent.h"
#include "src/battle/ammunition/AmmunitionPayloads.h"
#include "src/battle/hud/ResultBattleModal.h"
#include "src/battle/hud/SarvoBattleUIController.h"
#include "src/core/language/LocaleHelper.h"
#include "src/game_data/economy/ListRewardDataPayload.h"
#include "src/game_data/economy/reward/SystemReward.h"
#include "src/game_data/missions/MissionDataModel.h"
#include "src/game_data/startup/CommonScope.h"
#include "src/ui/dialogs/ModalContainer.h"
#include "tests/support/BattleSceneFixture.h"
#include "tests/support/EconomyFixture.h"

#include "engine/l10n/Format.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace BattleTesting;
using EconomyTesting::Heard;
using MorvaGames::EntitySystem::GameState;
using MorvaGames::Velk21::IngameUICommon::ResultBattleModal;
namespace UI = MorvaGames::Core::UINavigator;
namespace Mission = MorvaGames::Velk21::SystemMission;
namespace Ammo = MorvaGames::Velk43::Ammunition;
using GBC::GameCauseLose;

// A canvas with the modal container and the scene's reward listener, on the game's root scope
// with every holder loaded.
class ResultModalTest : public BattleSceneTest {
protected:
    // The holders are loaded before any modal opens, because the tests take their starting
    // balances and mission progress from them and compare against those after Setup.
    void SetUp() override {
        BattleSceneTest::SetUp();
        Content::RegisterDialogContent();
        Content::RegisterWidgetContent();
        Content::RegisterResultContent();
        Await(root->playerDataHolder->LoadDataAsync());
        Await(root->currencyItemDataHolder->LoadDataAsync());
        Await(root->battleReportDataHolder->LoadDataAsync());
        Await(root->missionDataHolder->LoadDataAsync());
        // The win announcement is expected to carry this map as its battleId.
        root->mapBattleDataAsset->idMapPlaying = IDMapBattle::Tessan;

        Eng::GameObject* canvas = Eng::CreateUIObject("Canvas");
        canvas->AddComponent<Eng::Canvas>();
        Eng::GameObject* modals = Eng::CreateUIObject("ModalContainer", &canvas->transform());
        modals->transformAs<Eng::RectTransform>()->SetAnchors({0, 0}, {1, 1});
        modals->AddComponent<UI::ModalContainer>();
        Eng::GameObject* rewards = Eng::GameObject::Create("Rewards");
        // Kept inactive until the scope has its list of components, so that activation finds the
        // list already filled.
        rewards->SetActive(false);
        auto* scope = rewards->AddComponent<CommonScope>();
        scope->_injectableComponents = {rewards->AddComponent<SystemReward>()};
        rewards->SetActive(true);
        Frame();
    }

    // Shows the modal through the container and runs frames until it is there, at most 10, so a
    // show that hangs cannot block the test for good. The cast gives null if another kind of modal
    // came up, which is why the callers assert on the result before using it.
    ResultBattleModal* Open() {
        auto shown = UI::ModalContainer::Show(Content::kResultModalKey);
        for (int i = 0; i < 10 && !shown.IsCompleted(); ++i) Frame();
        auto* modal = dynamic_cast<ResultBattleModal*>(shown.GetResult());
        Frames(30); // shown, and its buttons bound
        return modal;
    }
    // Reads the balance the loaded holder has in memory, not the one in the save file; the
    // failed-save test depends on that difference.
    int64_t Currency(IDCurrencyItem id) {
        return root->currencyItemDataHolder->GetQuantityItemPlayerData(IDCategoryInventoryItem::Currency, EnumToInt(id));
    }
    // Progress of the first daily-battle mission in the list. The -1 for a missing mission cannot
    // pass unnoticed: the outcome test expects the value to rise by one, and -1 would stay -1.
    int32_t DailyBattleProgress() {
        for (const auto& mission : root->missionDataHolder->ListMissionBase)
            if (mission && mission->Data.missionType == Mission::MissionType::DailyBattle) return mission->Data.amount;
        return -1;
    }

    // Tallies shared by the tests. The enemy's two howitzers are what the coin reward is
    // calculated from, and they reappear as the amount of 2 in the lifetime report.
    const std::vector<BattleReportDataAllyModel> ally{{30, IDInventoryItem::Bullet_105mm}, {1, IDInventoryItem::Howitzer_105mm}};
    const std::vector<BattleReportDataEnemyModel> enemy{{2, IDEnemyInventoryItem::Howitzer_105mm}};
};

// One row of the outcome table. The cause matters only to the checks of a lost battle, so the won
// row carries an arbitrary one; causeHasPicture says whether the modal's list is expected to hold
// a sprite for it.
struct OutcomeCase {
    const char* name;
    bool isWin;
    GameCauseLose cause;
    bool causeHasPicture;
};

class ResultOutcomeTest : public ResultModalTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(ResultOutcomeTest, PaysAnnouncesAndSavesTheOutcome) {
    const OutcomeCase& c = GetParam();
    ResultBattleModal* modal = Open();
    ASSERT_NE(modal, nullptr);
    // Kept to show that a cause without a picture leaves the icon as it was.
    Eng::Sprite* iconBefore = modal->iconLoseCause->sprite();
    const int64_t coinsBefore = Currency(IDCurrencyItem::VelkCoin), starsBefore = Currency(IDCurrencyItem::Star);
    const int32_t dailyBefore = DailyBattleProgress();
    // Set to the opposite of the expected outcome, so the later check passes only if Setup really
    // writes the flag.
    root->inAppReview->IsWinGame = !c.isWin;

    // The three listeners append to one list, which records the order across different message
    // types. They must exist before Setup runs, or its announcements would go unheard.
    std::vector<std::string> order;
    Heard<ListRewardDataPayload> rewards([&](const auto&) { order.push_back("reward"); });
    Heard<Mission::MissionDailyBattleExtraData> daily([&](const auto&) { order.push_back("daily"); });
    Heard<Mission::MissionWinBattleExtraData> won([&](const auto&) { order.push_back("win"); });
    // Won in 90 s of a 300 s limit.
    modal->Setup(210.0f, 300.0f, c.isWin, ally, enemy, c.cause);
    Drain();

    // The tallies must reach both the modal and the list views that display them.
    EXPECT_EQ(modal->AllyReportData().size(), ally.size());
    EXPECT_EQ(modal->battleReportAllyListView->allyReportData().size(), ally.size());
    EXPECT_EQ(modal->battleReportEnemyListView->enemyReportData().size(), enemy.size());
    EXPECT_EQ(modal->winCanvasGroup->gameObject().activeSelf(), c.isWin);
    EXPECT_EQ(modal->loseCanvasGroup->gameObject().activeSelf(), !c.isWin);
    EXPECT_EQ(modal->rewardCanvasGroup->gameObject().activeSelf(), c.isWin);
    EXPECT_EQ(modal->bonusIcon->activeSelf(), c.isWin);
    EXPECT_EQ(modal->btnClaimX2Reward->gameObject().activeSelf(), c.isWin);
    EXPECT_EQ(modal->txtLose->gameObject().activeSelf(), !c.isWin);
    EXPECT_EQ(root->inAppReview->IsWinGame, c.isWin);
    // Both outcomes count as a battle played; the missions are saved with it.
    EXPECT_EQ(DailyBattleProgress(), dailyBefore + 1);
    // Looks in the saved file as well, since the in-memory progress alone would not prove that the
    // missions were written.
    EXPECT_NE(PlainTextOf("mission_data.dat").find("\"amount\":" + std::to_string(dailyBefore + 1)), std::string::npos);
    // Both add the tallies to the lifetime report, in memory and in its file.
    ASSERT_EQ(root->battleReportDataHolder->data.dataEnemy.size(), 1u);
    EXPECT_EQ(root->battleReportDataHolder->data.dataEnemy[0].amount, 2);
    // Matches the array up to its closing bracket, so an extra entry in the file would fail too.
    EXPECT_NE(PlainTextOf("battle_report_data.dat").find(R"("dataEnemy":[{"amount":2,"idItem":1}])"), std::string::npos);

    if (c.isWin) {
        const auto& calc = *Content::BattleMetricCalculator();
        // A win grants twice the calculator's figure even before any ad. The expected amounts come
        // from the game's own calculator, so they follow its configuration instead of fixed
        // numbers.
        const int32_t coins = 2 * calc.GetCoinRewardBattle(enemy);
        // Stars depend on the time used, 300 - 210 = 90 seconds, whereas Setup is given the time
        // remaining.
        const int32_t stars = 2 * calc.CalculateStarReward(90.0f, 300.0f);
        ASSERT_EQ(rewards.payloads.size(), 1u);
        const ListRewardDataPayload& paid = rewards.payloads[0];
        EXPECT_TRUE(paid.IsRewardSource);
        EXPECT_TRUE(paid.IsSilentReward);
        // Coins come first and stars second; the ad test reads the payload by the same positions.
        ASSERT_EQ(paid.Rewards.size(), 2u);
        EXPECT_EQ(paid.Rewards[0].SubCategoryId, EnumToInt(IDCurrencyItem::VelkCoin));
        EXPECT_EQ(paid.Rewards[0].Quantity, coins);
        EXPECT_EQ(paid.Rewards[1].SubCategoryId, EnumToInt(IDCurrencyItem::Star));
        EXPECT_EQ(paid.Rewards[1].Quantity, stars);
        // The balance rises by exactly the announced quantity, which shows that the payload was
        // applied, and applied once.
        EXPECT_EQ(Currency(IDCurrencyItem::VelkCoin), coinsBefore + coins);
        EXPECT_EQ(Currency(IDCurrencyItem::Star), starsBefore + stars);
        EXPECT_EQ(modal->txtCoinReward->text(), "x" + std::to_string(coins));
        EXPECT_EQ(modal->txtStarReward->text(), "x" + std::to_string(stars));
        // The reward is announced before the two mission messages.
        EXPECT_EQ(order, (std::vector<std::string>{"reward", "daily", "win"}));
        ASSERT_EQ(won.payloads.size(), 1u);
        EXPECT_EQ(won.payloads[0].battleId, IDMapBattle::Tessan);
    } else {
        EXPECT_TRUE(rewards.payloads.empty());
        // A lost battle still counts for the daily mission, but sends neither a reward nor a win.
        EXPECT_EQ(order, (std::vector<std::string>{"daily"}));
        EXPECT_EQ(Currency(IDCurrencyItem::VelkCoin), coinsBefore);
        // The text key ends in the cause's number, so the unlisted cause 7 is looked up as
        // lose_cause_7.
        EXPECT_EQ(modal->txtLose->text(),
                  MorvaGames::LocaleHelper::GetLocale(Eng::Format("lose_cause_{0}", EnumToInt(c.cause))));
        if (c.causeHasPicture) {
            EXPECT_NE(modal->iconLoseCause->sprite(), nullptr);
            // Finds the modal's own entry for this cause and expects exactly its sprite, not just
            // some picture.
            for (const auto& entry : modal->loseCauseImages)
                if (entry.gameCauseLose == c.cause) {
                    EXPECT_EQ(modal->iconLoseCause->sprite(), entry.spriteLoseCause.get());
                }
        } else {
            EXPECT_EQ(modal->iconLoseCause->sprite(), iconBefore);
        }
    }
}

// The last row casts 7, a value with no entry in the picture list, to cover the fallback. The row
// names become part of the test names, so they may hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(Outcomes, ResultOutcomeTest,
                         ::testing::Values(OutcomeCase{"Won", true, GameCauseLose::TimeOut, true},
                                           OutcomeCase{"LostByTimeOut", false, GameCauseLose::TimeOut, true},
                                           OutcomeCase{"LostTheArtillery", false, GameCauseLose::Artillery, true},
                                           OutcomeCase{"LostTheAssault", false, GameCauseLose::Offensive, true},
                                           OutcomeCase{"LostByAnUnlistedCause", false, static_cast<GameCauseLose>(7), false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResultModalTest, WithoutARewardedAdTheDoublingButtonChangesNothing) {
    Eng::AdSdkSettings settings;
    // Set before the modal opens, so that rewarded loads requested from then on fail.
    settings.rewarded.loadFails = true;
    Eng::Ads::AdSdkStandIn::SetSettingsOverride(settings);
    ResultBattleModal* modal = Open();
    ASSERT_NE(modal, nullptr);
    modal->Setup(210.0f, 300.0f, true, ally, enemy, GameCauseLose::TimeOut);
    Drain();
    Eng::Ads::AdSdkStandIn::WaitUntilIdle();
    Drain();
    // Taken after the win has been paid, so any later difference could only come from the button.
    const int64_t coins = Currency(IDCurrencyItem::VelkCoin);
    const std::string label = modal->txtCoinReward->text();
    Heard<ListRewardDataPayload> rewards;
    modal->btnClaimX2Reward->Press();
    Eng::Ads::AdSdkStandIn::WaitUntilIdle();
    Drain();
    EXPECT_TRUE(rewards.payloads.empty());
    EXPECT_EQ(modal->txtCoinReward->text(), label);
    EXPECT_TRUE(modal->btnClaimX2Reward->gameObject().activeSelf());
    EXPECT_EQ(Currency(IDCurrencyItem::VelkCoin), coins);
}

// Follows one win through its doubling ad, tries to claim again, then opens a second result to
// show that the limit of one claim belongs to a single result and not to the session.
TEST_F(ResultModalTest, TheDoublingAdPaysTheWinOnceMoreAndOnlyOnce) {
    ResultBattleModal* modal = Open();
    ASSERT_NE(modal, nullptr);
    const int64_t coinsBefore = Currency(IDCurrencyItem::VelkCoin);
    modal->Setup(210.0f, 300.0f, true, ally, enemy, GameCauseLose::TimeOut);
    // These are the amounts of one grant, already twice the calculator's figure. If that figure
    // were 50, the win would grant 100, the ad another 100, and the label would read x200.
    const int32_t coins = modal->CoinReward(), stars = modal->StarReward();
    Eng::Ads::AdSdkStandIn::WaitUntilIdle();
    Drain();
    // Without a loaded ad the presses below would do nothing, so the test stops here in that case.
    ASSERT_TRUE(root->rewardAdsController->IsCanShowAd());
    // Listening starts after the win has been paid, so the single payload expected below is the
    // ad's.
    Heard<ListRewardDataPayload> rewards;
    // Two presses while the first ad plays, then another press once the next ad has loaded.
    modal->btnClaimX2Reward->Press();
    modal->btnClaimX2Reward->Press();
    for (int round = 0; round < 2; ++round) {
        Eng::Ads::AdSdkStandIn::WaitUntilIdle();
        Drain();
        // Calls the handler directly, so the claim is attempted even if the button has been hidden
        // by then.
        modal->OnClickClaimX2Reward();
    }
    Eng::Ads::AdSdkStandIn::WaitUntilIdle();
    Drain();
    ASSERT_EQ(rewards.payloads.size(), 1u);
    EXPECT_EQ(rewards.payloads[0].Rewards[0].Quantity, coins);
    EXPECT_EQ(rewards.payloads[0].Rewards[1].Quantity, stars);
    EXPECT_TRUE(rewards.payloads[0].IsRewardSource && rewards.payloads[0].IsSilentReward);
    // The labels show everything granted: four times the computed coins.
    EXPECT_EQ(modal->txtCoinReward->text(), "x" + std::to_string(2 * coins));
    EXPECT_EQ(modal->txtStarReward->text(), "x" + std::to_string(2 * stars));
    EXPECT_FALSE(modal->btnClaimX2Reward->gameObject().activeSelf());
    // One grant from the win and one from the ad; the extra presses add nothing.
    EXPECT_EQ(Currency(IDCurrencyItem::VelkCoin), coinsBefore + 2 * coins);

    // The next battle's result has an ad of its own to pay.
    Await(UI::ModalContainer::Pop());
    ResultBattleModal* next = Open();
    ASSERT_NE(next, nullptr);
    next->Setup(210.0f, 300.0f, true, ally, enemy, GameCauseLose::TimeOut);
    Eng::Ads::AdSdkStandIn::WaitUntilIdle();
    Drain();
    next->btnClaimX2Reward->Press();
    Eng::Ads::AdSdkStandIn::WaitUntilIdle();
    Drain();
    // The same listener is still counting: one payload from the first ad plus two from this
    // result.
    EXPECT_EQ(rewards.payloads.size(), 3u); // its win and its ad
    EXPECT_EQ(next->txtCoinReward->text(), "x" + std::to_string(2 * coins));
}

TEST_F(ResultModalTest, AFailedSaveKeepsTheWinsRewardsInMemoryAndTheNextSaveWritesThemAll) {
    ResultBattleModal* modal = Open();
    ASSERT_NE(modal, nullptr);
    // Lets pending ad work finish first, so that its effects do not mix with the error count taken
    // below.
    Eng::Ads::AdSdkStandIn::WaitUntilIdle();
    Drain();
    const int64_t coinsBefore = Currency(IDCurrencyItem::VelkCoin);
    const int errorsBefore = log.Count(Eng::LogType::Error);
    // A directory standing at the temporary file's path keeps a file from being opened there,
    // which makes the save fail without touching the data already stored.
    std::filesystem::create_directory(_data / "currency_item_data.dat.tmp"); // the saves cannot write
    std::filesystem::create_directory(_data / "battle_report_data.dat.tmp");
    modal->Setup(210.0f, 300.0f, true, ally, enemy, GameCauseLose::TimeOut);
    Drain();
    const int32_t coins = modal->CoinReward();
    EXPECT_EQ(Currency(IDCurrencyItem::VelkCoin), coinsBefore + coins) << "both rewards granted despite the failures";
    // The lifetime report also keeps the new tally in memory when its file cannot be written.
    ASSERT_EQ(root->battleReportDataHolder->data.dataEnemy.size(), 1u);
    // At least two new errors: one for the currency file and one for the battle report.
    EXPECT_GE(log.Count(Eng::LogType::Error), errorsBefore + 2) << "each failed save is logged";

    // The doubling ad's grant saves again: the file then holds both grants.
    std::filesystem::remove(_data / "currency_item_data.dat.tmp");
    modal->btnClaimX2Reward->Press();
    Eng::Ads::AdSdkStandIn::WaitUntilIdle();
    Drain();
    // A separate holder loads the file from disk, so the check cannot be satisfied by the balance
    // the game still has in memory.
    CurrencyItemDataHolder reread;
    reread.fileName = GameDataScopes::kCurrencyItemDataFile;
    reread.currencyItemDataConfig = root->currencyItemDataConfig;
    Await(reread.LoadDataAsync());
    EXPECT_EQ(reread.GetQuantityItemPlayerData(IDCategoryInventoryItem::Currency, EnumToInt(IDCurrencyItem::VelkCoin)),
              coinsBefore + 2 * coins);
    // Only the currency file was unblocked for the ad's grant; the report's path stayed blocked
    // until here.
    std::filesystem::remove(_data / "battle_report_data.dat.tmp");
}

// The battle's UI controller fills the modal with the tallies after the stock has been settled,
// which happens after the state change it hears.
TEST_F(ResultModalTest, TheControllerFillsTheModalAfterTheBattleEndsAndItsStockIsSettled) {
    // Both outcomes run in one test, each with a battle object of its own that is removed at the
    // end of the pass.
    for (const bool isWin : {true, false}) {
        SCOPED_TRACE(isWin ? "won" : "lost");
        Eng::GameObject* battle = Eng::GameObject::Create("Battle");
        // Inactive while the controllers are wired together, so the UI controller has its
        // references when it is activated.
        battle->SetActive(false);
        auto* logic = battle->AddComponent<GBC::GameBattleLogicController>();
        auto* report = battle->AddComponent<GBC::GameBattleReportController>();
        auto* ui = battle->AddComponent<MorvaGames::Velk21::SarvoBattle::SarvoBattleUIController>();
        ui->gameBattleLogicController = logic;
        ui->gameBattleReportController = report;
        battle->SetActive(true);
        // The settlement's report, sent after every listener of the state change.
        logic->OnChangeGameState.AddListener([](GameState) { MorvaMessage::MorvaPipe::Publish(Ammo::AllyFirePayload{70, -12}); });
        Frame();
        logic->timeBattleRemain = 42.0f;
        // The cause is given before the state changes, so it is already known when the modal is
        // filled for a loss.
        logic->OnGameLoseCause({GameCauseLose::Artillery});
        logic->SetBattleState(isWin ? GameState::Win : GameState::Lose);

        ResultBattleModal* modal = nullptr;
        // The controller opens the modal by itself, so the test polls the container's stack for up
        // to 20 frames, checking that it is not empty before taking its last entry.
        for (int i = 0; i < 20 && !modal; ++i) {
            Frame();
            if (!UI::ModalContainer::stackModal.empty())
                modal = dynamic_cast<ResultBattleModal*>(UI::ModalContainer::stackModal.back().get());
        }
        ASSERT_NE(modal, nullptr);
        // The modal can be on the stack before it has been filled, so one more frame is allowed.
        Frame();
        ASSERT_EQ(modal->AllyReportData().size(), 1u);
        EXPECT_EQ(modal->AllyReportData()[0].idItem, IDInventoryItem::Bullet_105mm);
        // The stock change of -12 is shown as 12 used. It was published after the UI controller
        // had heard the new state, so a modal filled straight from that event would lack it.
        EXPECT_EQ(modal->AllyReportData()[0].amount, 12);
        EXPECT_EQ(modal->winCanvasGroup->gameObject().activeSelf(), isWin);
        if (!isWin) {
            // Artillery has the number 1, hence this key.
            EXPECT_EQ(modal->txtLose->text(), MorvaGames::LocaleHelper::GetLocale("lose_cause_1"));
        }
        // Empties the stack for the second pass; otherwise the polling loop would pick up this
        // modal at once instead of the new one.
        Await(UI::ModalContainer::Pop());
        Eng::Destroy(battle);
        Drain();
    }
}

} // namespace
