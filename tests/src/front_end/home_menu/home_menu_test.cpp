// The home scene: the daily login on every start, the home screen's entrance and the coin burst
// after it (on the first push and on every return), the shared background, and the menu's routes.
#include "tests/support/PersistenceFixture.h"

#include "content/Content.h"
#include "content/front_end/home/HomeContent.h"
#include "content/startup/StartupContent.h"
#include "src/core/message/MorvaPipe.h"
#include "src/front_end/common/BGController.h"
#include "src/front_end/home_menu/HomeMenuController.h"
#include "src/front_end/home_menu/HomeScreen.h"
#include "src/front_end/inventory/InventoryScreen.h"
#include "src/game_data/holders/CurrencyPayLoads.h"
#include "src/game_data/missions/MissionDataModel.h"
#include "src/game_data/startup/GameDataScopes.h"
#include "src/ui/screens/ScreenContainer.h"

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace PersistenceTesting;
namespace UI = MorvaGames::Core::UINavigator;
using Velk21::HomeMenu::HomeMenuController;
using Velk21::HomeMenu::HomeScreen;

namespace {

// Fixture for the tests below: SetUp loads the currency, map battle and mission holders and
// subscribes to two messages, whose arrivals are tallied in loginCount and burstCount. The tests
// then step frames and compare those tallies with what is on the screen stack.
class HomeMenuTest : public PersistenceTest {
protected:
    static void SetUpTestSuite() { Content::LoadData(); }

    void SetUp() override {
        PersistenceTest::SetUp();
        Eng::LocalizationSettings::Reset();
        Content::RegisterAll();
        // The pointer is static and outlives a test, so it is cleared here; the last test relies
        // on finding it empty.
        BGController::_bg.Reset();
        // A plain screen standing in for the campaign map.
        Eng::Assets::RegisterTemplateWith<Eng::RectTransform>(HomeMenuController::kMapBattleScreenKey,
                                                              [](Eng::GameObject& root) {
                                                                  root.AddComponent<Eng::CanvasGroup>();
                                                                  root.AddComponent<UI::Screen>();
                                                              });
        // The template pointer is dereferenced unchecked, so this has to come after RegisterAll.
        root = Eng::Instantiate(*Eng::Assets::GetTemplate(Content::kGameDataScopesTemplate))->GetComponent<GameDataScopes>();
        // The loads are awaited before any test body runs, since EarnCoins uses the coin record
        // without checking that it was found.
        Await(root->currencyItemDataHolder->LoadDataAsync());
        Await(root->mapBattleDataAsset->LoadDataAsync());
        Await(root->missionDataHolder->LoadDataAsync());
        // The handlers ignore the payload and only count. They capture this fixture, so the
        // returned handles are kept for TearDown to dispose.
        logins = MorvaMessage::MorvaPipe::Subscriber<MorvaGames::Velk21::SystemMission::MissionDailyLoginExtraData>(
            [this](const auto&) { ++loginCount; });
        bursts = MorvaMessage::MorvaPipe::Subscriber<CheckBurstCurrencyPayLoad>([this](const auto&) { ++burstCount; });
    }
    void TearDown() override {
        // Both handlers write to members of this fixture, so they are disposed before it is torn
        // down and destroyed.
        logins->Dispose();
        bursts->Dispose();
        Eng::LocalizationSettings::Reset();
        PersistenceTest::TearDown();
    }

    // Three frames cover the login report and the push of the home screen, but the burst needs
    // many more: tests that depend on a finished entrance step 60 frames themselves.
    void OpenHome() {
        Eng::SceneManager::LoadSceneAsync("HomeMenu", Eng::LoadSceneMode::Single).task.Forget();
        Frames(3);
    }
    // Searches anew on each call, because a second OpenHome replaces the scene and a pointer from
    // the first would no longer be valid.
    HomeScreen* Home() { return Eng::FindAnyObjectByType<HomeScreen>(); }
    HomeMenuController* Menu() { return Eng::FindAnyObjectByType<HomeMenuController>(); }
    // Earns coins since the last burst check.
    void EarnCoins() { root->currencyItemDataHolder->GetItemData(IDCategoryInventoryItem::Currency, 1)->Quantity += 25; }

    GameDataScopes* root = nullptr;
    std::shared_ptr<MorvaMessage::IDisposable> logins, bursts;
    // GoogleTest builds a new fixture for each test, so both tallies start at zero. Within a test
    // they are running totals: two starts give 2, not 1 twice.
    int loginCount = 0;
    int burstCount = 0;
};

TEST_F(HomeMenuTest, EveryStartOfTheHomeSceneReportsTheLoginOnceAndPushesOneHomeScreen) {
    OpenHome();
    EXPECT_EQ(loginCount, 1);
    ASSERT_NE(Home(), nullptr);
    EXPECT_EQ(UI::ScreenContainer::Count(), 1);
    ASSERT_TRUE(BGController::_bg.get());
    EXPECT_TRUE(BGController::_bg->activeSelf()) << "the home screen shows the shared background";

    OpenHome(); // back from a battle
    EXPECT_EQ(loginCount, 2);
    // Still 1 after the second start: the first scene's screen must not stay in the stack under
    // the new one.
    EXPECT_EQ(UI::ScreenContainer::Count(), 1);
    EXPECT_EQ(log.Count(Eng::LogType::Error), 0);
}

TEST_F(HomeMenuTest, TheCoinBurstWaitsForTheEntranceOnTheFirstPushAndOnEveryReturn) {
    EarnCoins();
    // Loaded by hand with two frames instead of through OpenHome, so that the next check looks
    // while the entrance is still playing.
    Eng::SceneManager::LoadSceneAsync("HomeMenu", Eng::LoadSceneMode::Single).task.Forget();
    Frames(2);
    HomeScreen* home = Home();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(burstCount, 0) << "not before the entrance has played";
    Frames(60);
    EXPECT_EQ(burstCount, 1);

    // The campaign map covers the home screen: the background goes with it.
    Menu()->OnOpenMapBattle();
    Frames(60);
    EXPECT_EQ(UI::ScreenContainer::Count(), 2);
    // The covered screen is switched off but stays in the stack, which is why the pointer taken
    // earlier can still be used here.
    EXPECT_FALSE(home->gameObject().activeSelf());
    EXPECT_FALSE(BGController::_bg->activeSelf());

    EarnCoins();
    UI::ScreenContainer::Pop().Forget();
    Frames(2);
    // Two frames after the pop the total is unchanged: the return also waits for its entrance
    // before the second check is sent.
    EXPECT_EQ(burstCount, 1);
    Frames(60);
    EXPECT_EQ(burstCount, 2) << "the return plays the entrance and checks again";
    EXPECT_TRUE(BGController::_bg->activeSelf());
}

TEST_F(HomeMenuTest, PlayFollowsTheCampaignToggleAndTheToggleShowsTheDifficulties) {
    OpenHome();
    Frames(60);
    HomeMenuController* menu = Menu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->toggleCampaign.get());
    ASSERT_TRUE(menu->goHardCampaignBattle.get());
    EXPECT_TRUE(menu->goHardCampaignBattle->activeSelf());

    // No frame is stepped before the next check, so the toggle's listener has to switch the object
    // within this call.
    menu->toggleCampaign->SetIsOn(false);
    EXPECT_FALSE(menu->goHardCampaignBattle->activeSelf());
    // Off: the inventory.
    menu->btnOpenMapBattle->onClick.Invoke();
    Frames(30);
    EXPECT_EQ(UI::ScreenContainer::Count(), 2);
    EXPECT_NE(Eng::FindAnyObjectByType<Velk21::Inventory::InventoryScreen>(), nullptr) << "off: the inventory";
    // Back to one screen first, so that the count of 2 at the end can only come from the second
    // press.
    UI::ScreenContainer::Pop().Forget();
    Frames(30);
    EXPECT_EQ(UI::ScreenContainer::Count(), 1);

    menu->toggleCampaign->SetIsOn(true);
    EXPECT_TRUE(menu->goHardCampaignBattle->activeSelf());
    menu->btnOpenMapBattle->onClick.Invoke();
    Frames(60);
    EXPECT_EQ(UI::ScreenContainer::Count(), 2) << "on: the campaign map";
}

TEST_F(HomeMenuTest, TheBackgroundSwitchDoesNothingBeforeAnyControllerHasWoken) {
    BGController::ActiveBG(true);
    BGController::ActiveBG(false);
    // This test never opens the home scene, so both calls above ran with no background object to
    // switch and must leave the pointer empty.
    EXPECT_FALSE(BGController::_bg.get());
}

} // namespace
