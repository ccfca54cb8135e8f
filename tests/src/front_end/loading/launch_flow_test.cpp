// The run from its splash to the home screen: the six holders load one after another, the
// launch gives up after a bounded number of attempts, the scene chosen at the end, and a whole
// headless run from "Logo" on an empty data folder.
#include "tests/support/LaunchFixture.h"

#include "content/Content.h"
#include "content/battle/CampaignBattles.h"
#include "src/front_end/home_menu/HomeScreen.h"
#include "src/front_end/loading/LoadingController.h"
#include "src/front_end/loading/LoadingSceneController.h"
#include "src/front_end/loading/VersionService.h"
#include "src/front_end/loading/VersionSettings.h"
#include "src/game_data/startup/GameDataScopes.h"
#include "src/ui/overlays/LoadingUIController.h"
#include "src/ui/screens/ScreenContainer.h"

#include "engine/core/Engine.h"
#include "engine/platform/AppInfo.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

using namespace PersistenceTesting;
using Velk21::Loading::LoadingController;
using Velk21::Loading::LoadingSceneController;
using Velk21::Loading::VersionSettings;
namespace UI = MorvaGames::Core::UINavigator;

namespace {

using TestSupport::LaunchTest;

// Looks only at the top of the stack, so it is false while another screen covers the home screen.
// The empty check comes first because back() on an empty container is undefined; the cast gives
// null for any other screen type. Passed to StepUntil as its condition.
bool HomeScreenShown() {
    if (UI::ScreenContainer::stackScreen.empty()) return false;
    return dynamic_cast<Velk21::HomeMenu::HomeScreen*>(UI::ScreenContainer::stackScreen.back().get()) != nullptr;
}

TEST_F(LaunchTest, AHeadlessRunFromTheLogoOnAnEmptyDataFolderReachesTheHomeScreenAndWritesTheSaves) {
    Eng::SceneManager::LoadSceneAsync("Logo", Eng::LoadSceneMode::Single).task.Forget();
    ASSERT_TRUE(StepUntil(&HomeScreenShown)) << "the home screen never showed";
    EXPECT_TRUE(LoadingSceneController::isLoaded);
    EXPECT_TRUE(LoadingController::IsInited);
    EXPECT_EQ(ActiveScene(), "HomeMenu");
    EXPECT_EQ(Eng::SceneManager::GetSceneByName("Loading"), nullptr);
    EXPECT_EQ(Eng::SceneManager::GetSceneByName("Logo"), nullptr);
    EXPECT_EQ(UI::ScreenContainer::Count(), 1);
    // Comes before the log counts and the folder listing, so that work still under way when the
    // home screen appears is included in them.
    Drain();
    EXPECT_EQ(log.Count(Eng::LogType::Error), 0);
    EXPECT_EQ(log.Count(Eng::LogType::Exception), 0);
    const std::vector<std::string> files = DataFolderEntries();
    EXPECT_NE(std::find(files.begin(), files.end(), "mission_data.dat"), files.end());
    EXPECT_GE(server.Requests(), 1) << "the version check asked the configured address";
}

TEST_F(LaunchTest, TheSixHoldersLoadOneAfterAnotherInTheirFixedOrderBeforeTheHomeSceneIsRequested) {
    // File completions are collected here instead of running on their own; the loop below takes
    // them and runs them by hand, which makes the order of the loads observable frame by frame.
    HeldCompletions held;
    Eng::SceneManager::LoadSceneAsync("Logo", Eng::LoadSceneMode::Single).task.Forget();
    ASSERT_TRUE(StepUntil([] { return Eng::FindAnyObjectByType<LoadingController>() != nullptr; }));
    GameDataScopes* root = Eng::FindAnyObjectByType<GameDataScopes>();
    ASSERT_NE(root, nullptr);
    struct Entry {
        const char* name;
        std::function<bool()> loaded;
    };
    // The position in this list is the expected load order. The lambdas refer to the local root
    // pointer, so the list must not outlive this test body.
    const std::vector<Entry> order = {
        {"player", [&] { return root->playerDataHolder->IsDoneLoad(); }},
        {"map battle", [&] { return root->mapBattleDataAsset->IsDoneLoad(); }},
        {"inventory", [&] { return root->inventoryItemDataHolder->IsDoneLoad(); }},
        {"currency", [&] { return root->currencyItemDataHolder->IsDoneLoad(); }},
        {"battle report", [&] { return root->battleReportDataHolder->IsDoneLoad(); }},
        {"missions", [&] { return root->missionDataHolder->IsDoneLoad(); }},
    };
    size_t doneCount = 0;
    // The 400 frame limit ends the loop if a load gets stuck; the check on doneCount after it then
    // fails instead of the test hanging.
    for (int frame = 0; frame < 400 && doneCount < order.size(); ++frame) {
        // Flushed before counting, so that a request already made shows up as a held completion.
        // More than one would mean that two loads overlap.
        Eng::Files::Flush();
        ASSERT_LE(held.Count(), 1u) << "two file requests in flight while '" << order[doneCount].name << "' loads";
        // Runs what was held, then steps one frame so the launch can react and move on to the next
        // holder.
        for (auto& completion : held.Take()) completion();
        Frame();
        // Counts the unbroken run of loaded holders from the front. With player and map battle
        // done it is 2, and entries 2 to 5 must be unloaded; had currency finished before
        // inventory, it would still be 2 and entry 3 would fail as having run ahead.
        size_t now = 0;
        while (now < order.size() && order[now].loaded()) ++now;
        for (size_t i = now; i < order.size(); ++i) ASSERT_FALSE(order[i].loaded()) << order[i].name << " ran ahead";
        // Skipped once all six are loaded, since the flag may be set in that same frame.
        if (now < order.size()) {
            EXPECT_FALSE(LoadingController::IsInited) << "set before the missions have loaded";
        }
        doneCount = now;
    }
    ASSERT_EQ(doneCount, order.size());
    // Stops holding completions, so that file requests made later in the launch can finish without
    // the loop.
    held.Release();
    ASSERT_TRUE(StepUntil(&HomeScreenShown));
    EXPECT_TRUE(LoadingController::IsInited);
}

TEST_F(LaunchTest, ALoadThatKeepsFailingIsTriedThreeTimesOneSecondApartAndThenTellsThePlayer) {
    // A loading controller whose scope is missing: its holders are never filled.
    Eng::SceneManager::RegisterScene("BrokenLoading", [](Eng::Scene&) {
        Eng::GameObject* go = Eng::GameObject::Create("Controller");
        auto* controller = go->AddComponent<LoadingController>();
        Eng::GameObject* label = Eng::CreateUIObject("Status");
        controller->txtProcess = label->AddComponent<Eng::Text>();
    });
    Eng::SceneManager::LoadSceneAsync("BrokenLoading", Eng::LoadSceneMode::Single).task.Forget();
    // The checks fall at 10, 70, 135 and 335 frames in total: after the first attempt, after the
    // second, after the third with its message, and well past the time a fourth would need.
    Frames(10);
    EXPECT_EQ(log.CountContaining("failed (attempt 1)"), 1);
    EXPECT_EQ(log.CountContaining("failed (attempt 2)"), 0) << "the next attempt waits a second";
    Frames(60);
    EXPECT_EQ(log.CountContaining("failed (attempt 2)"), 1);
    Frames(65);
    EXPECT_EQ(log.CountContaining("giving up"), 1);
    Frames(200);
    EXPECT_EQ(log.CountContaining("giving up"), 1) << "no fourth attempt";
    EXPECT_FALSE(LoadingController::IsInited);
    EXPECT_EQ(ActiveScene(), "BrokenLoading") << "no scene is opened";
    auto* text = Eng::FindAnyObjectByType<Eng::Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_FALSE(text->text().empty());
    // Getting the key itself back would mean that the text was never looked up.
    EXPECT_NE(text->text(), "loading_failed_str") << "the message is a real text";
}

TEST_F(LaunchTest, TheSceneChosenIsTheActiveBattleSceneOrElseTheHomeScene) {
    struct Case {
        std::string active;
        std::string key;
    } cases[] = {
        {"SarvoBattle", "SarvoBattle"},     {"CommandBunkerBattle", "CommandBunkerBattle"},
        {"Loading", "HomeMenu"},            {"Logo", "HomeMenu"},
        {"CommandBunkerBattleX", "HomeMenu"}, {"", "HomeMenu"},
    };
    // The first argument is the scene to fall back on, the second the active scene's name. The
    // name must match in full: "CommandBunkerBattleX" begins with a battle's name and still gives
    // "HomeMenu", as does an empty name.
    for (const Case& c : cases) EXPECT_EQ(LoadingController::ChooseSceneKey(SceneEnum::HomeMenu, c.active), c.key) << c.active;
}

TEST_F(LaunchTest, ABattleSceneThatCannotLoadFallsBackToTheHomeScene) {
    // The active scene is named after a battle that has no scene in this build.
    Eng::SceneManager::RegisterScene("TessanBattle", [](Eng::Scene&) {
        Eng::GameObject::Create("Marker");
    });
    Eng::SceneManager::LoadSceneAsync("TessanBattle", Eng::LoadSceneMode::Single).task.Forget();
    Frames(2);
    // Registered again under the same name while the first one stays loaded and active. The launch
    // therefore picks this scene by its name, and only the attempt to open it throws.
    Eng::SceneManager::RegisterScene("TessanBattle", [](Eng::Scene&) { throw std::runtime_error("no such battle"); });
    // Additive keeps the battle scene active beside the logo. A Single load would replace it, and
    // the home scene would be chosen directly without the fallback being tried.
    Eng::SceneManager::LoadSceneAsync("Logo", Eng::LoadSceneMode::Additive).task.Forget();
    ASSERT_TRUE(StepUntil(&HomeScreenShown));
    EXPECT_EQ(ActiveScene(), "HomeMenu");
    // Exactly one message: the failed scene is not tried again before the fallback.
    EXPECT_EQ(log.CountContaining("cannot open the scene 'TessanBattle'"), 1);
    // The fallback ran under the launch's one overlay, which is gone again.
    Frames(30);
    Velk21::Loading::LoadingUIController* overlay = Velk21::Loading::LoadingUIController::Instance();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->LoadingCount(), 1);
    EXPECT_FALSE(overlay->loadingView->gameObject().activeSelf());
    // The real battle again, for the tests that follow in this process.
    Eng::SceneManager::RegisterScene("TessanBattle", [](Eng::Scene&) {
        Content::BuildCampaignBattle(Content::CampaignBattleDefinition(IDMapBattle::Tessan));
    });
}

} // namespace
