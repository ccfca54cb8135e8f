// A run started at a campaign battle by name, as the command line's --scene starts it: it goes
// through the Loading scene, so the battle plays with the player's data. Its clock is the
// battle's own time limit and still runs seconds after the intro is skipped, the battle being
// played is the one asked for, and what it lacks of its required items is bought with the
// player's coins when they pay for all of it (and nothing is bought otherwise).
#include "tests/support/LaunchFixture.h"

#include "content/Content.h"
#include "content/front_end/home/IntroContent.h"
#include "content/startup/BattleStart.h"
#include "src/battle/ammunition/GameBattleInventory.h"
#include "src/battle/control/CommonBattleLogicController.h"
#include "src/battle/control/CommonBattleScripting.h"
#include "src/battle/control/IntroduceBattle.h"
#include "src/core/ads/PrivacyConsentManager.h"
#include "src/front_end/loading/LoadingController.h"
#include "src/front_end/loading/LoadingSceneController.h"
#include "src/front_end/loading/VersionService.h"
#include "src/front_end/loading/VersionSettings.h"
#include "src/game_data/startup/GameDataScopes.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/platform/AdNetwork.h"
#include "engine/platform/Prefs.h"

#include <gtest/gtest.h>

#include <string>

using namespace PersistenceTesting;
using MorvaGames::EntitySystem::GameState;
using Velk21::Loading::LoadingController;
using Velk21::Loading::LoadingSceneController;
using Velk21::Loading::VersionSettings;
namespace GBC = Velk21::GameBattleController;

namespace {

constexpr int kSecondsAfterSkip = 8;

class BattleStartTest : public TestSupport::LaunchTest {
protected:
    void SetUp() override {
        Eng::Ads::AdSdkStandIn::Reset();
        MorvaGames::IAA::Admob::PrivacyConsentManager::Reset();
        LaunchTest::SetUp();
        Eng::Prefs::SetInt(Content::kIntroShownKey, 1);
    }
    void TearDown() override {
        // Lets a phase banner still on screen run to its end before the engine goes.
        for (int i = 0; i < 200; ++i) Pump();
        Eng::Ads::AdSdkStandIn::WaitUntilIdle();
        Pump();
        Content::TakeSceneAfterLoading();
        Eng::Ads::AdSdkStandIn::Reset();
        MorvaGames::IAA::Admob::PrivacyConsentManager::Reset();
        Eng::Prefs::DeleteKey(Content::kIntroShownKey);
        LaunchTest::TearDown();
    }
    static GBC::CommonBattleLogicController* Logic() {
        return Eng::Engine::FindAnyObjectByType<GBC::CommonBattleLogicController>();
    }
    static GameDataScopes* Root() { return Eng::DI::LifetimeScope::Find<GameDataScopes>(); }
    int64_t Coins() {
        return Root()->currencyItemDataHolder->GetQuantityItemPlayerData(IDCategoryInventoryItem::Currency,
                                                                         EnumToInt(IDCurrencyItem::VelkCoin));
    }

    // Starts the run at `scene` and waits for its battle to stand at its intro.
    void StartAt(const std::string& scene) {
        Content::StartAtScene(scene);
        ASSERT_TRUE(StepUntil([&] { return ActiveScene() == scene && Logic() != nullptr; }, 900))
            << "the battle scene never opened; the active scene is '" << ActiveScene() << "'";
        Pump();
    }
    // What a player does at the intro: closes the tutorial panel when it shows, then skips.
    void SkipIntro() {
        GBC::CommonBattleScripting* scripting = Logic()->commonBattleScripting.get();
        ASSERT_NE(scripting, nullptr);
        GBC::IntroduceBattle* intro = scripting->introduceBattle.get();
        ASSERT_NE(intro, nullptr);
        if (intro->panelTutorial && intro->panelTutorial->gameObject().activeInHierarchy()) {
            intro->btnCloseTutorial->Press();
            for (int i = 0; i < 5; ++i) Pump();
        }
        if (intro->goIntroduce && intro->goIntroduce->activeInHierarchy()) intro->btnSkip->Press();
        ASSERT_TRUE(StepUntil([] { return Logic()->gameState == GameState::Playing; }, 120)) << "the skip started no battle";
    }
};

struct StartCase {
    const char* scene;
    IDMapBattle battle;
    int64_t coinsSpent;   // by the top-up, on a fresh data folder
    bool fullyStocked;    // every required item is in the battle's stock
};
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.scene; }

class BattleStart : public BattleStartTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(BattleStart, OnAFreshDataFolderPlaysTheAskedBattleWithItsOwnClockAndStockAfterTheIntro) {
    const StartCase& c = GetParam();
    StartAt(c.scene);
    ASSERT_FALSE(HasFatalFailure());

    // The run's data, built and loaded as a start from the splash has it.
    GameDataScopes* root = Root();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->gameObject().scene()->name(), "DontDestroyOnLoad");
    EXPECT_TRUE(LoadingController::IsInited);
    EXPECT_TRUE(root->missionDataHolder->IsDoneLoad());
    EXPECT_EQ(Eng::SceneManager::GetSceneByName("Loading"), nullptr);
    EXPECT_EQ(root->mapBattleDataAsset->idMapPlaying, c.battle);
    EXPECT_EQ(root->mapBattleDataAsset->Data()->currentDiffType, BattleDiffType::Normal) << "the saved difficulty";
    const int64_t startCoins = 300; // a new player's purse
    EXPECT_EQ(Coins(), startCoins - c.coinsSpent);

    // The stock holds what the battle requires (all of it when the top-up could pay for it).
    auto* stock = Eng::Engine::FindAnyObjectByType<MorvaGames::Velk43::Ammunition::GameBattleInventory>();
    ASSERT_NE(stock, nullptr);
    bool full = true;
    for (const auto& need : root->mapBattleDataConfig->GetRequireBattleItem(c.battle).requireItemData)
        full = full && stock->GetQuantityItemInGame(need.idCategory, need.idInventoryItem) == need.requireQuantity;
    EXPECT_EQ(full, c.fullyStocked);

    SkipIntro();
    ASSERT_FALSE(HasFatalFailure());
    GBC::CommonBattleLogicController* logic = Logic();
    const float limit = static_cast<float>(root->mapBattleDataConfig->GetDataModel(c.battle).maxTimeBattle);
    ASSERT_GT(limit, 0.0f);
    EXPECT_EQ(logic->MaxTimeBattle(), limit);
    for (int i = 0; i < kSecondsAfterSkip * 60; ++i) Pump();
    EXPECT_EQ(logic->gameState, GameState::Playing) << "the battle ended early";
    EXPECT_LT(logic->timeBattleRemain, limit - kSecondsAfterSkip + 1.0f) << "the clock does not run";
    EXPECT_GT(logic->timeBattleRemain, limit - kSecondsAfterSkip - 1.0f);
    EXPECT_EQ(logic->IDBattle, c.battle);
    EXPECT_EQ(log.Count(Eng::LogType::Error), 0) << ::testing::PrintToString(log.Messages());
    EXPECT_EQ(log.Count(Eng::LogType::Exception), 0);
    EXPECT_EQ(log.CountContaining("starts short of") > 0, !c.fullyStocked);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BattleStart,
    ::testing::Values(
        // Covered by a new player's inventory: nothing is bought.
        StartCase{"SarvoBattle", IDMapBattle::Sarvo, 0, true},
        // Short of 525 rounds, 15 packs at 5 coins.
        StartCase{"TessanBattle", IDMapBattle::Tessan, 75, true},
        // Far more than 300 coins buy: nothing is bought and the battle starts short.
        StartCase{"CommandBunkerBattle", IDMapBattle::CommandBunker, 0, false},
        // The showcase skips the intro by itself and plays the same battle.
        StartCase{"SarvoBattleDemo", IDMapBattle::Sarvo, 0, true}),
    [](const auto& info) { return std::string(info.param.scene); });

TEST_F(BattleStartTest, OnlyTheCampaignBattlesAndTheirShowcasesGoThroughTheLoadingScene) {
    struct Case {
        const char* scene;
        IDMapBattle battle;
    } cases[] = {
        {"SarvoBattle", IDMapBattle::Sarvo},
        {"CommandBunkerBattleDemo", IDMapBattle::CommandBunker},
        {"TestBattle", IDMapBattle::None},
        {"TestBattleResultWin", IDMapBattle::None},
        {"HomeMenu", IDMapBattle::None},
        {"Logo", IDMapBattle::None},
        {"SarvoBattleDemoDemo", IDMapBattle::None},
        {"Demo", IDMapBattle::None},
        {"", IDMapBattle::None},
    };
    for (const Case& c : cases) EXPECT_EQ(Content::CampaignBattleOfScene(c.scene), c.battle) << c.scene;
}

TEST_F(BattleStartTest, AnyOtherSceneStartsAsItIsAndTheLoadingSceneOpensHomeAsUsual) {
    Content::StartAtScene("Logo");
    Pump();
    EXPECT_EQ(ActiveScene(), "Logo");
    EXPECT_TRUE(Content::TakeSceneAfterLoading().scene.empty()) << "a start at the splash asks for nothing after loading";
    ASSERT_TRUE(StepUntil([] { return LoadingController::IsInited && ActiveScene() == "HomeMenu"; }, 900));
}

} // namespace
