// The start of a run: the start-up hook, the loading controller's persistent objects, the root
// scope's registrations and file names, the ad wiring, the pause save, and child scopes that
// fill their components before those wake.
#include "tests/support/PersistenceFixture.h"

#include "content/Content.h"
#include "content/language/LanguageContent.h"
#include "content/startup/StartupContent.h"
#include "src/core/ads/PrivacyConsentManager.h"
#include "src/core/language/LanguageManager.h"
#include "src/core/message/MorvaPipe.h"
#include "src/front_end/loading/LoadingDataFlag.h"
#include "src/front_end/loading/LoadingSceneController.h"
#include "src/game_data/startup/CommonScope.h"
#include "src/game_data/startup/GameDataScopes.h"
#include "src/game_data/startup/Main.h"

#include "engine/assets/Assets.h"
#include "engine/input/Screen.h"
#include "engine/l10n/Localization.h"
#include "engine/platform/AdNetwork.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace PersistenceTesting;
using namespace MorvaGames::IAA::Admob;
using Velk21::Loading::LoadingSceneController;
using Eng::Ads::AdSdkStandIn;

namespace {

// A component with an injected field that notes what it had when it woke and was enabled.
class HolderProbe : public Eng::Behaviour, public Eng::DI::IInjectable {
public:
    // Stays null until Inject runs, which lets Awake and OnEnable record whether injection came
    // before them.
    MissionDataHolder* _missionDataHolder = nullptr;
    bool hadHolderAtAwake = false;
    bool hadHolderAtEnable = false;
    // A count rather than a flag, so that a second injection of the same component would show.
    int injections = 0;
    void Inject(Eng::DI::IObjectResolver& resolver) override {
        _missionDataHolder = resolver.Resolve<MissionDataHolder>();
        ++injections;
    }

protected:
    void Awake() override { hadHolderAtAwake = _missionDataHolder != nullptr; }
    void OnEnable() override { hadHolderAtEnable = _missionDataHolder != nullptr; }
};

class StartupTest : public PersistenceTest {
protected:
    // The game data is loaded once for the whole suite; the scenes and settings are registered
    // afresh for each test.
    static void SetUpTestSuite() { Content::LoadData(); }

    void SetUp() override {
        PersistenceTest::SetUp();
        // The ad SDK, consent manager, locale settings and the controller's isLoaded flag are
        // static and would carry over between tests. They are cleared before content is
        // registered, so each test begins as a fresh run.
        AdSdkStandIn::Reset();
        AdSdkStandIn::SetSettingsOverride(Eng::AdSdkSettings{});
        PrivacyConsentManager::Reset();
        Eng::LocalizationSettings::Reset();
        Content::RegisterLanguageContent();
        Content::RegisterStartupScenes();
        // A scene with neither a loading marker nor a controller, used as a neutral place to start
        // from or move on to.
        Eng::SceneManager::RegisterScene("Elsewhere", [](Eng::Scene&) { Eng::GameObject::Create("Nothing"); });
        LoadingSceneController::isLoaded = false;
    }
    void TearDown() override {
        // Held callbacks are released and allowed to finish before the resets below. Otherwise an
        // answer still on its way could arrive after the state was cleared and reach into the next
        // test.
        AdSdkStandIn::HoldCallbacks(false);
        Settle();
        AdSdkStandIn::SetSettingsOverride(std::nullopt);
        AdSdkStandIn::Reset();
        PrivacyConsentManager::Reset();
        Eng::LocalizationSettings::Reset();
        LoadingSceneController::isLoaded = false;
        PersistenceTest::TearDown();
    }

    // Lets the ad and consent stand-ins answer, and the main thread act on the answers.
    void Settle(int rounds = 8) {
        // One round is not enough in general: an answer handled on the main thread can start
        // another request, as the consent answer does when it starts the ad SDK. Each round waits
        // for the background side and then runs the main thread.
        for (int i = 0; i < rounds; ++i) {
            AdSdkStandIn::WaitUntilIdle();
            Pump();
        }
    }

    // The root scope made from its template, woken and built.
    GameDataScopes* MakeRoot() {
        // Throwing ends the test at once with a clear reason, where a null template would be
        // dereferenced on the next line.
        Eng::GameObject* tmpl = Eng::Assets::GetTemplate(Content::kGameDataScopesTemplate);
        if (!tmpl) throw std::runtime_error("no root template");
        return Eng::Instantiate(*tmpl)->GetComponent<GameDataScopes>();
    }

    void LoadScene(const std::string& name, Eng::LoadSceneMode mode) {
        auto handle = Eng::SceneManager::LoadSceneAsync(name, mode);
        // Loading needs frames to progress, so the loop drives up to ten and stops early once the
        // load is done.
        for (int i = 0; i < 10 && !handle.IsDone(); ++i) Frame();
        // In gtest a failed ASSERT returns only from this helper. The calling test is marked as
        // failed but continues with its next line.
        ASSERT_TRUE(handle.task.IsCompletedSuccessfully()) << name;
    }
};

// ---- The root scope ---------------------------------------------------------------------------

TEST_F(StartupTest, TheRootRegistersEveryHolderCatalogueAndAdObjectItMadeUnderItsOwnTypeAndLoadsNothing) {
    AdSdkStandIn::HoldCallbacks(true); // the consent SDK does not answer yet
    // The hold above has to be in place first, because building the root starts the consent
    // update.
    GameDataScopes* root = MakeRoot();
    ASSERT_NE(root, nullptr);
    ASSERT_TRUE(root->IsBuilt());
    EXPECT_EQ(log.CountContaining("[GameDataScopes] the root container is built"), 1);
    Eng::DI::IObjectResolver& c = *root->Container();

    // These checks compare addresses, not contents: the container must hand out the very objects
    // the root made. A second holder of the same type would have its own data and drift away from
    // the one that is saved.
    EXPECT_EQ(c.Resolve<PlayerDataHolder>(), root->playerDataHolder.get());
    EXPECT_EQ(c.Resolve<BattleReportDataHolder>(), root->battleReportDataHolder.get());
    EXPECT_EQ(c.Resolve<MapBattleDataHolder>(), root->mapBattleDataAsset.get());
    EXPECT_EQ(c.Resolve<InventoryItemDataHolder>(), root->inventoryItemDataHolder.get());
    EXPECT_EQ(c.Resolve<CurrencyItemDataHolder>(), root->currencyItemDataHolder.get());
    EXPECT_EQ(c.Resolve<MissionDataHolder>(), root->missionDataHolder.get());
    EXPECT_EQ(c.Resolve<AdmobManager>(), root->admobManager.get());
    EXPECT_EQ(c.Resolve<InterstitialAdsController>(), root->interstitialAdsController.get());
    EXPECT_EQ(c.Resolve<RewardAdsController>(), root->rewardAdsController.get());
    EXPECT_EQ(c.Resolve<GamePurchaseProcessor>(), root->gamePurchaseProcessor.get());
    EXPECT_EQ(c.Resolve<InAppReview>(), root->inAppReview.get());
    EXPECT_EQ(c.Resolve<AdRewardProcessor>(), root->adRewardProcessor.get());
    // The purchase and reward processors must share the root's inventory and currency holders, so
    // that what they grant lands in the data the rest of the game reads.
    EXPECT_EQ(root->gamePurchaseProcessor->InventoryItemDataHolder, root->inventoryItemDataHolder);
    EXPECT_EQ(root->gamePurchaseProcessor->CurrencyItemDataHolder, root->currencyItemDataHolder);
    EXPECT_EQ(root->adRewardProcessor->currencyItemDataHolder, root->currencyItemDataHolder);
    EXPECT_EQ(root->adRewardProcessor->inventoryItemDataHolder, root->inventoryItemDataHolder);
    const GameCatalogues& catalogues = Content::Catalogues();
    // Catalogues are not made by the root. They are the shared instances from the content module,
    // and the holders checked further down must point to the same ones.
    EXPECT_EQ(c.Resolve<MapBattleDataConfig>(), catalogues.mapBattleDataConfig.get());
    EXPECT_EQ(c.Resolve<InventoryItemDataConfig>(), catalogues.inventoryItemDataConfig.get());
    EXPECT_EQ(c.Resolve<CurrencyItemDataConfig>(), catalogues.currencyItemDataConfig.get());
    EXPECT_FALSE(c.IsRegistered<LocalDataHolder<PlayerDataModel>>()) << "only the concrete types";

    // The name decides which file a holder uses: "mission_data" here is the mission_data.dat that
    // the pause test reads.
    EXPECT_EQ(root->playerDataHolder->fileName, "player_data");
    EXPECT_EQ(root->battleReportDataHolder->fileName, "battle_report_data");
    EXPECT_EQ(root->mapBattleDataAsset->fileName, "map_battle_data");
    EXPECT_EQ(root->inventoryItemDataHolder->fileName, "inventory_item_data");
    EXPECT_EQ(root->currencyItemDataHolder->fileName, "currency_item_data");
    EXPECT_EQ(root->missionDataHolder->fileName, "mission_data");
    EXPECT_EQ(root->mapBattleDataAsset->mapBattleDataConfig, catalogues.mapBattleDataConfig);
    EXPECT_EQ(root->inventoryItemDataHolder->inventoryItemDataConfig, catalogues.inventoryItemDataConfig);
    EXPECT_EQ(root->currencyItemDataHolder->currencyItemDataConfig, catalogues.currencyItemDataConfig);
    // The mission holder must refer to the same map battle holder that everyone else resolves, not
    // to one of its own.
    EXPECT_EQ(root->missionDataHolder->BattleDataHolder.get(), c.Resolve<MapBattleDataHolder>());
    EXPECT_EQ(root->interstitialAdsController->Exemption,
              static_cast<IExemptionIAA*>(c.Resolve<PlayerDataHolder>()));

    // Nothing was loaded: no holder reports loaded and no file was written.
    EXPECT_FALSE(root->playerDataHolder->IsDoneLoad());
    EXPECT_FALSE(root->missionDataHolder->IsDoneLoad());
    EXPECT_TRUE(DataFolderEntries().empty());

    // The build did not wait for the consent update, which then starts the ad SDK.
    EXPECT_TRUE(PrivacyConsentManager::Busy);
    EXPECT_FALSE(Eng::Ads::MobileAds::IsInitialized());
    // Releasing the callbacks lets the consent answer arrive, and only then may the ad SDK start.
    // The single log line shows that it starts once.
    AdSdkStandIn::HoldCallbacks(false);
    Settle();
    EXPECT_TRUE(Eng::Ads::MobileAds::IsInitialized());
    EXPECT_EQ(log.CountContaining("Ads: the ad SDK has started"), 1);
}

TEST_F(StartupTest, PauseAndResumeEachStartOneMissionSaveOnceTheMissionsHaveLoaded) {
    GameDataScopes* root = MakeRoot();
    // Both events come before any load. A save at this point would write a mission file without
    // the player's loaded progress, so the folder has to stay empty.
    engine.SetApplicationPaused(true);
    engine.SetApplicationPaused(false);
    Drain();
    EXPECT_TRUE(DataFolderEntries().empty()) << "no mission save before the missions have loaded";

    // The map battle data is loaded before the missions, whose holder keeps a reference to it.
    Await(root->mapBattleDataAsset->LoadDataAsync());
    Await(root->missionDataHolder->LoadDataAsync());
    // The message changes a mission in memory. The bytes are read after it and before the pause,
    // so a difference found later comes from the pause save and not from the message.
    MorvaMessage::MorvaPipe::Publish(MorvaGames::Velk21::SystemMission::MissionDailyLoginExtraData{});
    const auto loaded = FileBytes("mission_data.dat");

    engine.SetApplicationPaused(true);
    // The save is started, not awaited, by the pause event; the file may be read only after the
    // drain.
    Drain();
    const auto paused = FileBytes("mission_data.dat");
    EXPECT_NE(paused, loaded);
    // Reading the file back proves that the change itself was saved: the mission under key 3 went
    // up to 1.
    EXPECT_EQ(LocalStorage::LoadData<MissionData>("mission_data.dat").dataRuntime.at(3).amount, 1);

    engine.SetApplicationPaused(false);
    Drain();
    // Nothing in the test changes a mission between the pause and the resume. The check therefore
    // relies on two saves of the same state producing different bytes.
    EXPECT_NE(FileBytes("mission_data.dat"), paused) << "the resume saves again";
}

TEST_F(StartupTest, AChildScopeFillsItsListedComponentsBeforeTheyWakeAndSkipsDestroyedOnes) {
    // The root has to exist before a child scope wakes, because the child gets the mission holder
    // from it.
    GameDataScopes* root = MakeRoot();

    Eng::GameObject* tmpl = Eng::Assets::CreateTemplate("ViewWithScope");
    auto* scope = tmpl->AddComponent<CommonScope>();
    Eng::GameObject* child = Eng::GameObject::Create("Probe", &tmpl->transform());
    auto* probe = child->AddComponent<HolderProbe>();
    // The list names the template's own probe. After cloning, the copy's scope must fill the
    // copy's probe, which is the one examined below.
    scope->_injectableComponents = {Eng::Ref<Eng::Component>(probe)};

    Eng::GameObject* copy = Eng::Instantiate(*tmpl);
    auto* copied = copy->GetComponentInChildren<HolderProbe>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->_missionDataHolder, root->missionDataHolder.get());
    EXPECT_TRUE(copied->hadHolderAtAwake);
    EXPECT_TRUE(copied->hadHolderAtEnable);
    // Exactly one injection: waking the scope must not fill a listed component twice.
    EXPECT_EQ(copied->injections, 1);

    // In a scene: one listed component is destroyed before the scope wakes.
    Eng::GameObject* holderObject = Eng::GameObject::Create("Screen");
    // Kept inactive so the scope does not wake before its list is filled and one entry is
    // destroyed.
    holderObject->SetActive(false);
    auto* sceneScope = holderObject->AddComponent<CommonScope>();
    auto* gone = Eng::GameObject::Create("Gone", &holderObject->transform())->AddComponent<HolderProbe>();
    auto* kept = Eng::GameObject::Create("Kept", &holderObject->transform())->AddComponent<HolderProbe>();
    sceneScope->_injectableComponents = {Eng::Ref<Eng::Component>(gone), Eng::Ref<Eng::Component>(kept)};
    Eng::Destroy(gone);
    // Destruction is carried out at the flush, so by the time the scope wakes, its list really
    // holds a reference to a component that no longer exists.
    engine.FlushDestroys();
    // Counted just before the wake, so only errors caused by the scope itself can change the
    // number compared at the end.
    const int errors = log.Count(Eng::LogType::Error);
    holderObject->SetActive(true);
    EXPECT_TRUE(sceneScope->IsBuilt());
    EXPECT_EQ(kept->injections, 1);
    EXPECT_TRUE(kept->hadHolderAtEnable);
    EXPECT_EQ(log.Count(Eng::LogType::Error), errors);
}

// ---- The start-up hook and the persistent objects ----------------------------------------------

TEST_F(StartupTest, TheHookWaitsFrameByFrameForAnActiveLoadingMarkerThenCreatesTheLoadingController) {
    // Starting in a scene without a marker makes the hook wait; in the loading scene it could
    // finish before the waiting was observed.
    LoadScene("Elsewhere", Eng::LoadSceneMode::Single);
    Main::OnRuntimeMethodLoad();
    Frames(5);
    EXPECT_EQ(Eng::FindAnyObjectByType<LoadingSceneController>(), nullptr);

    // A marker that is not active does not count.
    Eng::GameObject* marker = Eng::GameObject::Create("Marker");
    // Switched off before the component is added, so the marker is never active by accident while
    // the hook is watching.
    marker->SetActive(false);
    marker->AddComponent<LoadingDataFlag>();
    Frames(3);
    EXPECT_EQ(Eng::FindAnyObjectByType<LoadingSceneController>(), nullptr);
    marker->SetActive(true);
    Frame();
    EXPECT_NE(Eng::FindAnyObjectByType<LoadingSceneController>(), nullptr)
        << "made in the first frame that sees the marker";

    // The hook has ended: a second loading scene makes no second controller.
    LoadScene("Loading", Eng::LoadSceneMode::Additive);
    // Extra frames give a hook that was still running the chance to act on the new scene's marker,
    // so a count of one means it has stopped.
    Frames(3);
    EXPECT_EQ(Eng::Engine::FindObjectsByType<LoadingSceneController>().size(), 1u);
}

TEST_F(StartupTest, FromTheLogoSplashARunBuildsTheRootKeepsItAndTheLanguageManagerAndRemovesTheSplash) {
    LoadScene(Content::FirstSceneName(), Eng::LoadSceneMode::Single);
    Main::OnRuntimeMethodLoad();
    const float dt = 1.0f / 60.0f;
    int frames = 0;
    // The limit of 600 frames at 1/60 second is ten seconds of game time. It turns a splash that
    // never leaves into a failed check instead of an endless test.
    while (frames < 600 && Eng::SceneManager::GetSceneByName("Logo")) {
        Frame(dt);
        ++frames;
    }
    EXPECT_LT(frames, 600) << "the splash removes itself";
    // Frames times their length gives the elapsed seconds, and the delay is in milliseconds, hence
    // the division by 1000. A splash that skipped one of its pauses would leave too early for this
    // bound.
    EXPECT_GT(frames * dt, 2.0f * Content::kSplashDelayMs / 1000.0f) << "after its two pauses";
    EXPECT_TRUE(LoadingSceneController::isLoaded);
    EXPECT_EQ(Eng::Screen::sleepTimeout(), Eng::SleepTimeout::NeverSleep);
    ASSERT_NE(Eng::SceneManager::GetSceneByName("Loading"), nullptr);
    EXPECT_EQ(Eng::FindAnyObjectByType<LoadingSceneController>(), nullptr) << "it went with the splash scene";

    GameDataScopes* root = Eng::DI::LifetimeScope::Find<GameDataScopes>();
    ASSERT_NE(root, nullptr);
    // Being in this scene is what lets the root survive the single-mode load further down, which
    // replaces the loading scene.
    EXPECT_EQ(root->gameObject().scene()->name(), "DontDestroyOnLoad");
    EXPECT_EQ(log.CountContaining("[GameDataScopes] the root container is built"), 1);
    ASSERT_NE(MorvaGames::LanguageManager::Instance(), nullptr);

    // Both stay when the next scene replaces the loading scene.
    LoadScene("Elsewhere", Eng::LoadSceneMode::Single);
    Frame();
    // The same pointer is expected, so a root that was destroyed and built again would not pass.
    EXPECT_EQ(Eng::DI::LifetimeScope::Find<GameDataScopes>(), root);
    EXPECT_NE(MorvaGames::LanguageManager::Instance(), nullptr);
    EXPECT_EQ(Eng::SceneManager::GetSceneByName("Loading"), nullptr);
}

// The last two fields are the expected results. They are separate because a list can fail after
// the root has already been made.
struct ObjectListCase {
    const char* name;
    std::vector<std::string> keys;
    bool loaded;
    bool rootMade;
};
// gtest uses this to show a parameter in its messages; without it a struct like this is printed as
// raw bytes.
void PrintTo(const ObjectListCase& c, std::ostream* os) { *os << c.name; }

class PersistentObjects : public StartupTest, public ::testing::WithParamInterface<ObjectListCase> {};

TEST_P(PersistentObjects, AreMadeInOrderAndAFailureStopsTheListWithoutSettingLoaded) {
    const ObjectListCase& c = GetParam();
    Eng::GameObject* go = Eng::GameObject::Create("Controller");
    // The list has to be set before the controller starts, so the object is activated only
    // afterwards.
    go->SetActive(false);
    go->AddComponent<LoadingSceneController>()->listObjsToLoad = c.keys;
    go->SetActive(true);
    Frame(); // Start
    // Checked after a single frame, ahead of the longer wait below, because an empty list has
    // nothing to wait for.
    if (c.keys.empty()) {
        EXPECT_TRUE(LoadingSceneController::isLoaded) << "an empty list is loaded at once";
    }
    Frames(10);
    EXPECT_EQ(LoadingSceneController::isLoaded, c.loaded);
    EXPECT_EQ(Eng::DI::LifetimeScope::Find<GameDataScopes>() != nullptr, c.rootMade);
    // A failing list logs exactly one error, since the first key that cannot be created ends the
    // work.
    EXPECT_EQ(log.CountContaining("[LoadingSceneController] cannot create"), c.loaded ? 0 : 1);
}

// UnknownFirst and UnknownLast hold the same two keys in opposite order. A bad first key means the
// root is never reached; a bad last key leaves the root in place, because objects already made are
// not taken back.
INSTANTIATE_TEST_SUITE_P(
    Table, PersistentObjects,
    ::testing::Values(ObjectListCase{"Empty", {}, true, false},
                      ObjectListCase{"RootThenLanguage",
                                     {Content::kGameDataScopesTemplate, Content::kLanguageManagerTemplate}, true, true},
                      ObjectListCase{"UnknownFirst", {"DataResources/Nothing", Content::kGameDataScopesTemplate},
                                     false, false},
                      ObjectListCase{"UnknownLast", {Content::kGameDataScopesTemplate, "DataResources/Nothing"},
                                     false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartupTest, WithoutTheLoadingControllerTemplateTheHookLogsAnErrorAndStops) {
    // Registered under the same path, this replaces the working template from SetUp. The hook must
    // report a template that throws while being built as a missing one, and must not let the
    // exception escape.
    Eng::Assets::RegisterTemplate(Main::kLoadingSceneControllerPath,
                                  [](Eng::GameObject&) { throw std::runtime_error("the template is broken"); });
    LoadScene("Loading", Eng::LoadSceneMode::Single);
    Main::OnRuntimeMethodLoad();
    // Several frames, so a hook that kept retrying would log more than the one error expected
    // below.
    Frames(5);
    Content::RegisterStartupScenes(); // the real template again, for the tests that follow
    EXPECT_EQ(log.CountContaining("[Main] no template at 'DataResources/LoadingSceneController'"), 1);
    EXPECT_EQ(Eng::FindAnyObjectByType<LoadingSceneController>(), nullptr);
}

} // namespace
