// The whole game as a player meets it, headless and by taps only: a first start on an empty
// data folder runs from the "Logo" splash through the first-start intro to the home screen,
// opens the campaign map, picks Sarvo on Normal, tops up on the ready screen, wins the battle
// with the playing bot, doubles the reward on the result modal, goes home, claims a mission,
// answers a quiz question and changes the language and the frame rate. A second start, a new
// engine on the same folder, finds every change again, in the holders and in the files.
// Each screen passed is also drawn offscreen into the build's screenshots/ folder.
#include "tests/support/EngineFixture.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TempFolder.h"
#include "tests/support/bot/PlayingBot.h"

#include "content/Content.h"
#include "content/front_end/home/IntroContent.h"
#include "content/language/LanguageContent.h"
#include "src/battle/hud/ResultBattleModal.h"
#include "src/core/ads/PrivacyConsentManager.h"
#include "src/core/language/LanguageManager.h"
#include "src/front_end/common/OnboardingScriptingUI.h"
#include "src/front_end/home_menu/HomeMenuController.h"
#include "src/front_end/home_menu/HomeScreen.h"
#include "src/front_end/loading/LoadingController.h"
#include "src/front_end/loading/LoadingSceneController.h"
#include "src/front_end/loading/VersionService.h"
#include "src/front_end/loading/VersionSettings.h"
#include "src/front_end/map_battle/CampaignHardToggle.h"
#include "src/front_end/map_battle/MapBattleRequireItemScreen.h"
#include "src/front_end/map_battle/MapBattleScreen.h"
#include "src/front_end/mission/MissionModal.h"
#include "src/front_end/quiz/QuizComp.h"
#include "src/front_end/setting/DisplayFPSManager.h"
#include "src/game_data/economy/currency/PlayerCurrencyUI.h"
#include "src/game_data/startup/GameDataScopes.h"
#include "src/game_data/storage/SaveKey.h"
#include "src/ui/dialogs/Modal.h"
#include "src/ui/dialogs/ModalContainer.h"
#include "src/ui/dialogs/PurchaseModal.h"
#include "src/ui/screens/ScreenContainer.h"

#include "engine/backend/sdl/SdlOffscreen.h"
#include "engine/backend/sdl/SdlSurface.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/l10n/Localization.h"
#include "engine/platform/AdNetwork.h"
#include "engine/platform/Crypto.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Files.h"
#include "engine/platform/PlatformRuntime.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Random.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;
namespace UI = MorvaGames::Core::UINavigator;
using namespace Velk21::MapBattle;
using MorvaGames::EntitySystem::GameState;
using MorvaGames::Velk21::IngameUICommon::ResultBattleModal;
using MorvaGames::Velk21::Quiz::QuizComp;
using Velk21::Feature::Mission::MissionItemView;
using Velk21::Feature::Mission::MissionModal;
using Velk21::Loading::LoadingController;
using Velk21::Loading::LoadingSceneController;
using Velk21::Loading::VersionSettings;
using Velk21::Setting::DisplayFPSManager;
using Velk21::Setting::FPSType;

// Fixed, so that SavedData can compare the deviceId stored in a save file with a known value.
constexpr const char* kDeviceId = "device-full-game";

// The link leads to the running test binary, so the folder is found whatever the working
// directory: a binary at build/tests/t gives build/screenshots.
fs::path ShotFolder() { return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "screenshots"; }

// Null both for an empty stack and for a top screen of another type, so StepUntil can poll it
// while screens change. A T lower in the stack does not count.
template <class T>
T* TopScreen() {
    if (UI::ScreenContainer::stackScreen.empty()) return nullptr;
    return dynamic_cast<T*>(UI::ScreenContainer::stackScreen.back().get());
}
// Modals have a stack apart from the screens, so an open dialog is looked for here and not through
// TopScreen.
template <class T>
T* TopModal() {
    if (UI::ModalContainer::stackModal.empty()) return nullptr;
    return dynamic_cast<T*>(UI::ModalContainer::stackModal.back().get());
}

// What one run left behind, as the holders tell it.
struct Progress {
    int64_t coins = 0;
    int64_t stars = 0;
    // Kept in the order of the requirement list, so two readings can be compared element by
    // element.
    std::vector<int64_t> required; // what the player holds of each item Sarvo requires
    // Both statuses are those on Normal. A battle absent from the data stays Locked.
    MapBattlePlayStatus sarvo = MapBattlePlayStatus::Locked;
    MapBattlePlayStatus tessan = MapBattlePlayStatus::Locked;
    int claimedMissions = 0;
    size_t missions = 0;
};

// Plays the part of the device and the process around the game. SetUp aims the static services at
// a private folder and a local server, and Start and Stop bracket one run of the engine. Between
// them the helpers advance the game through Frame. Start may follow Stop on the same folder, which
// is how the second start is made.
class FullGameTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Content::LoadData(); }

    void SetUp() override {
        _root = TestSupport::MakeTempFolder("full-game-");
        // Just the path is set, the folder itself is not made, so the first start really begins
        // with nothing stored.
        _data = _root / "data";
        Eng::Files::SetPersistentDataPath(_data);
        Eng::DeviceInfo::SetDeviceIdOverride(kDeviceId);
        // The server is a member and already constructed when SetUp runs, so its address can be
        // taken here.
        VersionSettings::documentUrl = _server.Url("/version");
    }
    void TearDown() override {
        // Ends the second start, which the test leaves running, and also a run cut short by a
        // failed ASSERT. It comes before the resets below because the engine may still use that
        // static state while it shuts down.
        if (_engine) Stop();
        Eng::Files::SetDispatcher(nullptr);
        Eng::Files::SetPersistentDataPath({});
        Eng::DeviceInfo::SetDeviceIdOverride(std::nullopt);
        Eng::Ads::AdSdkStandIn::Reset();
        MorvaGames::IAA::Admob::PrivacyConsentManager::Reset();
        // The next test finds the locales as the content's registration left them.
        Eng::LocalizationSettings::Reset();
        Content::ConfigureLocales();
        // These statics outlive the engine, so a value left here would be met by the next test.
        VersionSettings::Reset();
        LoadingSceneController::isLoaded = false;
        LoadingController::IsInited = false;
        Eng::Prefs::Reload();
        fs::remove_all(_root);
    }

    // A start of the game as the program makes it: a new engine with the platform services, the
    // settings read from the folder, the first scene loaded.
    void Start() {
        _engine = std::make_unique<Eng::Engine>(Eng::EngineConfig{.headless = true});
        Eng::InstallPlatformServices(*_engine);
        // What a new process would start with.
        Eng::Prefs::Reload();
        // Both starts happen in one process, where statics keep their values. Without these resets
        // the second start would find isLoaded and IsInited already set and French still selected,
        // and could pass without having read it from the folder.
        Eng::LocalizationSettings::Reset();
        Content::ConfigureLocales();
        Eng::Ads::AdSdkStandIn::Reset();
        MorvaGames::IAA::Admob::PrivacyConsentManager::Reset();
        LoadingSceneController::isLoaded = false;
        LoadingController::IsInited = false;
        VersionService::NewVersion.clear();
        // A fixed seed repeats the same random sequence from one test run to the next.
        Eng::Random::InitState(4242u);
        Content::RegisterAll();
        // This just begins the load. Forget drops the task and the scene appears over later
        // frames, so the caller has to step before it looks for anything.
        Eng::SceneManager::LoadSceneAsync(Content::FirstSceneName(), Eng::LoadSceneMode::Single).task.Forget();
    }
    // The program's end: the quit listeners save the settings and finish the file writes.
    void Stop() {
        Frames(30);
        Eng::Ads::AdSdkStandIn::WaitUntilIdle();
        Frames(5);
        _engine->Quit();
        Eng::Files::Flush();
        _engine.reset();
    }

    // Flushing first means that files written during the last frame are finished before this one
    // runs, so results do not hang on disk speed. The step is fixed at 1/60 s, so 60 frames are
    // one second of game time on a slow machine too.
    void Frame() {
        Eng::Files::Flush();
        _engine->Step(1.0f / 60.0f);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // The condition is tested before each frame and once more after the last, so one already true
    // costs no frame and one met by the final frame still counts. The limit is in game time: 900
    // frames are 15 seconds.
    bool StepUntil(const std::function<bool()>& done, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }

    // A press and release on the middle of what the player sees of `go`, through the pointer
    // input; then a frame more than a person's tap takes, so the next tap is not a repeat.
    // The tap is refused where a person could not make it: the target off the screen, faded out,
    // or covered by something else at that point.
    void Tap(const Eng::GameObject* go) {
        // A failed ASSERT leaves this method and not the test, so a caller that must not go on
        // checks HasFatalFailure or something the tap should have changed.
        ASSERT_NE(go, nullptr);
        ASSERT_TRUE(go->activeInHierarchy()) << go->name() << " is not shown";
        Eng::Vec3 world = go->transform().position();
        if (const auto* rect = dynamic_cast<const Eng::RectTransform*>(&go->transform())) {
            // A transform's position depends on its pivot. Corners 0 and 2 lie diagonally, so
            // their mean is the middle whatever the pivot: (100, 200) and (300, 260) give (200,
            // 230).
            const auto corners = rect->GetWorldCorners();
            world = (corners[0] + corners[2]) * 0.5f;
        }
        const Eng::Vec2 at = Eng::RectTransformUtility::WorldToScreenPoint(nullptr, world);
        // The far edges are outside: on a screen 1920 wide, x = 1919 passes and x = 1920 is
        // refused.
        ASSERT_TRUE(at.x >= 0 && at.y >= 0 && at.x < static_cast<float>(Eng::Screen::width()) &&
                    at.y < static_cast<float>(Eng::Screen::height()))
            << go->name() << " is off the screen at " << at.x << ", " << at.y;
        // The ancestors are walked as well, because a faded group hides its children while they
        // stay active in the hierarchy. An alpha above zero is enough, so a group halfway through
        // a fade still takes the tap.
        for (const Eng::Transform* t = &go->transform(); t; t = t->parent()) {
            if (const auto* group = t->gameObject().GetComponent<Eng::CanvasGroup>()) {
                ASSERT_GT(group->alpha(), 0.0f) << go->name() << " is faded out (" << t->gameObject().name() << ")";
            }
        }
        const auto hits = Eng::EventSystem::current().RaycastAll(at);
        ASSERT_FALSE(hits.empty()) << go->name() << ": nothing to tap there";
        bool onTarget = false;
        // The front hit may be a child of the target, such as a label on a button, so the search
        // climbs from the hit. If the hit is the target's parent or an unrelated object, the
        // target is not met on the way up and counts as covered.
        for (const Eng::Transform* t = &hits.front().gameObject->transform(); t && !onTarget; t = t->parent())
            onTarget = &t->gameObject() == go;
        ASSERT_TRUE(onTarget) << go->name() << " is covered by " << hits.front().gameObject->name();
        // Press and release are queued in separate frames, so the game sees the pointer held down
        // before it is let go.
        Eng::Input::QueuePointerDown(0, at);
        Frame();
        Eng::Input::QueuePointerUp(0, at);
        Frame();
        // Twenty frames of 1/60 s make about 0.33 s.
        Frames(20); // buttons ignore a click within 0.3 s of the last one
    }
    // Lets callers hand over the result of a lookup directly: null is caught before the object
    // behind it is asked for.
    void Tap(const Eng::Component* c) {
        ASSERT_NE(c, nullptr);
        Tap(&c->gameObject());
    }
    // The shown object of that name.
    static Eng::GameObject* Shown(const std::string& name) {
        // Names need not be unique: the first active match in the engine's order wins. An object
        // with several components turns up several times, which does no harm since the search ends
        // at the first match. Null goes on to Tap, which reports it.
        for (auto* c : Eng::Engine::FindObjectsByType<Eng::Component>())
            if (c->gameObject().name() == name && c->gameObject().activeInHierarchy()) return &c->gameObject();
        return nullptr;
    }
    static std::string ActiveScene() {
        // Without an active scene the name is empty, so a comparison made during a load is simply
        // false and polling goes on.
        const Eng::Scene* scene = Eng::SceneManager::GetActiveScene();
        return scene ? scene->name() : "";
    }

    // Looked up anew on each call, because the object belongs to the running engine and a pointer
    // from the first start is no use in the second.
    GameDataScopes* Root() { return Eng::Engine::FindAnyObjectByType<GameDataScopes>(); }
    // Reads the holder and not the screen. It needs a Root, which Trace checks for before it asks.
    int64_t Currency(IDCurrencyItem id) {
        return Root()->currencyItemDataHolder->GetQuantityItemPlayerData(IDCategoryInventoryItem::Currency, EnumToInt(id));
    }
    int64_t Coins() { return Currency(IDCurrencyItem::VelkCoin); }

    // What the home screen's counter of that currency reads ("" without one on screen).
    static std::string Counter(IDCurrencyItem id) {
        // Takes the text as drawn, so it can lag behind Coins while the display counts up.
        for (auto* c : Eng::Engine::FindObjectsByType<MorvaGames::Velk21::Currency::PlayerCurrencyUI>())
            if (c->currencyID == id && c->gameObject().activeInHierarchy() && c->txtCurrencyAmount)
                return c->txtCurrencyAmount->text();
        return "";
    }

    // One line of the trace: where the player is and what the purse holds.
    void Trace(const std::string& where) {
        // Prints -1 coins while there is no GameDataScopes yet, so a line can be traced at the
        // splash too.
        std::printf("[full game] %-28s scene %-12s coins %lld\n", where.c_str(), ActiveScene().c_str(),
                    static_cast<long long>(Root() ? Coins() : -1));
    }
    // The trace line and a picture of the screen.
    void Passed(const std::string& where) {
        Trace(where);
        Snapshot(where);
    }
    // Draws the current frame offscreen and keeps it as screenshots/full_game_<name>.png.
    void Snapshot(const std::string& name) {
        // The renderer is set for a single frame and taken out again on both paths, since the
        // target dies with this block and the module must not go on pointing at it. Where no
        // offscreen target can be made, the exception is printed and the test continues: pictures
        // are a by-product, not a check. A picture also moves the game on by one frame.
        try {
            Eng::Sdl::SdlOffscreen target(1920, 1080);
            Eng::RenderModule::Get().SetRenderer(target.renderer());
            Frame();
            Eng::RenderModule::Get().SetRenderer(nullptr);
            fs::create_directories(ShotFolder());
            std::string error;
            Eng::Sdl::SavePng(target.Capture(), (ShotFolder() / ("full_game_" + name + ".png")).string(), error);
        } catch (const std::exception& e) {
            Eng::RenderModule::Get().SetRenderer(nullptr);
            std::printf("no offscreen picture: %s\n", e.what());
        }
    }

    // Closes whatever modal is open (a reward popup, a list, the settings) with its own button,
    // the top one first.
    void CloseModals() {
        // At most four rounds, so a modal that stays open fails the check below instead of looping
        // for ever. The half second after a tap gives the closing modal time to leave the stack.
        for (int guard = 0; guard < 4 && !UI::ModalContainer::stackModal.empty(); ++guard) {
            UI::Modal* top = UI::ModalContainer::stackModal.back().get();
            ASSERT_TRUE(top->closeBtn) << "a modal without a close button";
            Tap(top->closeBtn.get());
            Frames(30);
        }
        ASSERT_TRUE(UI::ModalContainer::stackModal.empty()) << "a modal would not close";
    }

    Progress Read() {
        Progress p;
        GameDataScopes* root = Root();
        p.coins = Coins();
        p.stars = Currency(IDCurrencyItem::Star);
        // The config says which items matter and the inventory holder says how many the player
        // has.
        for (const auto& need : root->mapBattleDataConfig->GetRequireBattleItem(IDMapBattle::Sarvo).requireItemData)
            p.required.push_back(root->inventoryItemDataHolder->GetQuantityItemPlayerData(need.idCategory, EnumToInt(need.idInventoryItem)));
        for (const auto& battle : root->mapBattleDataAsset->Data()->DataRuntime) {
            // Sarvo is the battle this test wins, and Tessan is the one that win should unlock.
            if (battle.idBattle == IDMapBattle::Sarvo) p.sarvo = battle.GetBattleStatus(BattleDiffType::Normal);
            if (battle.idBattle == IDMapBattle::Tessan) p.tessan = battle.GetBattleStatus(BattleDiffType::Normal);
        }
        for (const auto& m : root->missionDataHolder->ListMissionBase) p.claimedMissions += m->Data.isClaimed ? 1 : 0;
        p.missions = root->missionDataHolder->ListMissionBase.size();
        return p;
    }

    // The record inside a save file, deciphered with the built-in key independently of the holders.
    nlohmann::json SavedData(const std::string& file) {
        // ASSERT cannot be used in a method that returns a value, and EXPECT carries on after a
        // failure, so each failed step returns a null json by hand instead of working on missing
        // bytes.
        const auto read = Eng::Files::ReadAllBytes(file);
        EXPECT_TRUE(read.ok) << file;
        if (!read.ok) return {};
        const auto plain = Eng::Crypto::AesCbcDecrypt(SaveKeySetting::DefaultKey(), read.bytes);
        EXPECT_TRUE(plain.has_value()) << file;
        if (!plain) return {};
        // The final false makes a syntax error come back as a discarded value rather than an
        // exception, so it can be reported with the file's name.
        auto json = nlohmann::json::parse(plain->begin(), plain->end(), nullptr, false);
        EXPECT_FALSE(json.is_discarded()) << file;
        if (json.is_discarded()) return {};
        // The record holds the device id beside the payload; callers get just the payload.
        EXPECT_EQ(json.value("deviceId", ""), kDeviceId) << file;
        return json["data"];
    }
    // The settings are plain JSON, unlike the save files, so no key is involved.
    nlohmann::json SavedSettings() {
        std::ifstream in(_data / "prefs.json");
        EXPECT_TRUE(in.good()) << "no settings file";
        auto json = nlohmann::json::parse(in, nullptr, false);
        EXPECT_FALSE(json.is_discarded());
        return json;
    }

    // Empty outside a run, which is how TearDown knows whether one is still open.
    std::unique_ptr<Eng::Engine> _engine;
    // One capture lives through both starts, so the error count at the end of the test covers the
    // two together.
    TestSupport::LogCapture _log;
    TestSupport::LocalHttpServer _server;
    fs::path _root;
    fs::path _data;
};

// The stages form one chain, since each begins on the screen and with the purse the last one left.
// Two readings anchor the checks: beforeBattle is the base of the coin sums, and left is what the
// files and the second start are compared with.
TEST_F(FullGameTest, AFirstStartPlaysThroughEveryScreenByTapsAndASecondStartFindsEverythingAsItWasLeft) {
    // An empty folder is as good as none, but a stored file would make this no first start.
    ASSERT_TRUE(!fs::exists(_data) || fs::is_empty(_data));

    // ---- First start.
    Start();
    // Start has merely begun the load, so a few frames must pass before Logo is the active scene.
    Frames(2);
    ASSERT_EQ(ActiveScene(), "Logo");
    Trace("logo");
    ASSERT_TRUE(StepUntil([] { return TopScreen<Velk21::HomeMenu::HomeScreen>() != nullptr; }, 900))
        << "the home screen never showed";
    EXPECT_EQ(ActiveScene(), "HomeMenu");
    GameDataScopes* root = Root();
    ASSERT_NE(root, nullptr);
    // Taken before anything is bought, to show later that the top-up spent coins.
    const int64_t startCoins = Coins();

    // The first start plays the intro over the home screen; the player watches it to its end.
    ASSERT_TRUE(StepUntil([] { return Eng::Engine::FindAnyObjectByType<Velk21::Common::OnboardingScriptingUI>() != nullptr; }, 60))
        << "no intro on the first start";
    Frames(60);
    Passed("intro");
    auto* intro = Eng::Engine::FindAnyObjectByType<Velk21::Common::OnboardingScriptingUI>();
    // The wait below dereferences both, so they are checked once here.
    ASSERT_TRUE(intro->backgroundMenu && intro->textAnimSeq);
    // Over once its text has moved onto the menu's background and its own backgrounds are gone.
    ASSERT_TRUE(StepUntil(
        [intro] {
            // All three signs must hold at once: the text's new parent, no own background left
            // active, and the menu's background shown. The limit of 60 * 30 frames is 30 seconds
            // of game time.
            if (intro->textAnimSeq->transform().parent() != &intro->backgroundMenu->transform()) return false;
            for (const auto& back : intro->background)
                if (back->gameObject().activeSelf()) return false;
            return intro->backgroundMenu->activeSelf();
        },
        60 * 30))
        << "the intro never gave the menu back";
    Frames(60);
    Passed("home");

    // The campaign map, on Normal.
    auto* menu = Eng::Engine::FindAnyObjectByType<Velk21::HomeMenu::HomeMenuController>();
    ASSERT_NE(menu, nullptr);
    Tap(menu->btnOpenMapBattle.get());
    ASSERT_TRUE(StepUntil([] { return TopScreen<MapBattleScreen>() != nullptr; }, 120)) << "the map never opened";
    Frames(30);
    MapBattleScreen* map = TopScreen<MapBattleScreen>();
    CampaignHardToggle* normal = nullptr;
    // Picked by its difficulty, since the order of the search is nothing to rely on. Despite the
    // type's name, one of these toggles stands for Normal.
    for (auto* t : Eng::Engine::FindObjectsByType<CampaignHardToggle>())
        if (t->diffType == BattleDiffType::Normal) normal = t;
    ASSERT_NE(normal, nullptr);
    Tap(normal->toggleHard.get());
    // Asks the shared map data, so a toggle that merely changed its look would fail here.
    EXPECT_EQ(root->mapBattleDataAsset->Data()->currentDiffType, BattleDiffType::Normal);
    Passed("campaign_map");
    // Matched by battle id, so the cell's place on the map does not matter.
    ItemBattleView* sarvo = nullptr;
    for (ItemBattleView* cell : Eng::Engine::FindObjectsByType<ItemBattleView>())
        if (cell->_mapBattleData.idBattle == IDMapBattle::Sarvo) sarvo = cell;
    ASSERT_NE(sarvo, nullptr);
    Tap(sarvo->btnOpenDetailBattle.get());
    Frames(30);
    Passed("battle_detail");
    // The play button hangs on the map screen itself, so the pointer taken before the detail
    // opened still serves.
    Tap(map->mapBattleAimController->btnPlay.get());
    ASSERT_TRUE(StepUntil([] { return TopScreen<MapBattleRequireItemScreen>() != nullptr; }, 120)) << "no ready screen";
    Frames(30);
    MapBattleRequireItemScreen* ready = TopScreen<MapBattleRequireItemScreen>();
    // The ready screen shown must be for the battle that was tapped, or the purchases below would
    // serve another one.
    ASSERT_EQ(ready->_idMapBattle, IDMapBattle::Sarvo);
    Passed("ready");

    // Top up: every row short of what the battle requires gets packs until it is covered; the
    // first row gets one pack more in any case, so the top-up always spends.
    const auto& needs = root->mapBattleDataConfig->GetRequireBattleItem(IDMapBattle::Sarvo).requireItemData;
    // Reads the inventory afresh on each call; the row supplies the ids.
    const auto held = [root](const ItemRequireView* row) {
        return root->inventoryItemDataHolder->GetQuantityItemPlayerData(row->_data.idCategory,
                                                                        EnumToInt(row->_data.idInventoryItem));
    };
    // One purchase from the tap on the row to the last closed popup. It waits for the quantity to
    // rise and not for a set amount, so the size of a pack is free to change. Its ASSERTs leave
    // this lambda alone, which is why the loop that calls it looks at HasFatalFailure.
    const auto buyOnePack = [&](const ItemRequireView* row) {
        const int64_t before = held(row);
        Tap(row);
        ASSERT_TRUE(StepUntil([] { return Eng::Engine::FindAnyObjectByType<UI::PurchaseModal>() != nullptr; }, 60))
            << "the row opened no buy dialog";
        Frames(30);
        Snapshot("buy_dialog");
        const UI::PurchaseModal* dialog = Eng::Engine::FindAnyObjectByType<UI::PurchaseModal>();
        EXPECT_NE(dialog->iconUnit->sprite(), nullptr) << "the price shows no currency icon";
        Tap(Eng::Engine::FindAnyObjectByType<UI::PurchaseModal>()->confirmBtn.get());
        ASSERT_TRUE(StepUntil([&] { return held(row) > before; }, 120)) << "the confirm tap bought nothing";
        ASSERT_TRUE(StepUntil([] { return Eng::Engine::FindAnyObjectByType<UI::PurchaseModal>() == nullptr; }, 120));
        Frames(30);
        Snapshot("bought_popup");
        CloseModals();
        Trace("bought a pack");
    };
    int packs = 0;
    for (const auto& row : ready->itemRequireViews) {
        // A hidden row cannot be tapped, so it is passed over.
        if (!row->gameObject().activeSelf()) continue;
        // With 10 held, 25 required and packs of 10, a row gets two packs: 20 is still short and
        // 30 ends the loop. The limit of 20 ends it if the packs never cover the need, and a fatal
        // failure ends it at once.
        for (int guard = 0; guard < 20 && !HasFatalFailure() && held(row.get()) < row->_data.requireQuantity; ++guard, ++packs) buyOnePack(row.get());
    }
    // Reached when no row was short: one pack is then bought so that the coin check below has a
    // purchase to see.
    if (packs == 0) {
        buyOnePack(ready->itemRequireViews.front().get());
        ++packs;
    }
    // Failures inside buyOnePack came back here without ending the test; this line ends it.
    ASSERT_FALSE(HasFatalFailure());
    for (const auto& need : needs)
        ASSERT_GE(root->inventoryItemDataHolder->GetQuantityItemPlayerData(need.idCategory, EnumToInt(need.idInventoryItem)),
                  need.requireQuantity);
    EXPECT_LT(Coins(), startCoins) << "the top-up cost nothing";
    Passed("ready_topped_up");
    // Read after the top-up, so the money spent there stays out of the sums that follow.
    const Progress beforeBattle = Read();

    // Into the battle, under the overlay, and the bot plays it.
    Tap(ready->btnPlay.get());
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == "SarvoBattle"; }, 600)) << "the battle never loaded";
    Frames(30);
    Passed("battle_intro");
    TestSupport::PlayingBot bot(*_engine);
    bool pictured = false;
    // The loop has no limit of its own. It relies on Finished turning true also when the bot runs
    // out of time, which Capped then tells apart from a battle played out.
    while (!bot.Finished()) {
        bot.Step();
        // The picture is taken once, after the first shot. Repeating it on each step would write a
        // file every time and slip an extra frame into the battle.
        if (!pictured && bot.ShotsFired() > 0) {
            pictured = true;
            Passed("battle");
        }
    }
    // Checked before the result, so a battle cut off by the clock is not reported as lost.
    ASSERT_FALSE(bot.Capped()) << "the bot ran out of time";
    ASSERT_EQ(bot.Result(), GameState::Win) << "the bot lost Sarvo after " << bot.GameTime() << " s";
    std::printf("[full game] the bot won Sarvo in %.1f s of game time with %d shots\n", bot.GameTime(), bot.ShotsFired());

    // The result modal: the doubling reward is claimed, then home.
    ASSERT_TRUE(StepUntil([] { return TopModal<ResultBattleModal>() != nullptr; }, 120)) << "no result modal";
    Frames(40);
    ResultBattleModal* result = TopModal<ResultBattleModal>();
    const int64_t coinsWon = result->CoinReward();
    // With a reward of zero the doubling check below would pass without proving anything.
    ASSERT_GT(coinsWon, 0);
    Passed("result");
    Eng::Ads::AdSdkStandIn::WaitUntilIdle();
    Frames(15);
    Tap(result->btnClaimX2Reward.get());
    // Waiting and stepping alternate because a reply handled in a frame can set off more work on
    // the ad side, which a single wait would miss.
    for (int i = 0; i < 5; ++i) {
        Eng::Ads::AdSdkStandIn::WaitUntilIdle();
        Frames(10);
    }
    EXPECT_FALSE(result->btnClaimX2Reward->gameObject().activeSelf()) << "the doubling was not claimed";
    // The reward counts twice, once for the win and once for the doubling: 500 coins before and
    // 120 won must give 740.
    EXPECT_EQ(Coins(), beforeBattle.coins + 2 * coinsWon) << "the win and its doubling";
    Passed("result_claimed");
    Tap(result->btnHome.get());
    // Both halves are needed, since the scene can be active before its home screen is on the
    // stack.
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == "HomeMenu" && TopScreen<Velk21::HomeMenu::HomeScreen>() != nullptr; }, 600))
        << "home never came back";
    // The won coins fly into the home screen's counter, which counts up to the purse.
    EXPECT_TRUE(StepUntil([this] { return Counter(IDCurrencyItem::VelkCoin) == std::to_string(Coins()); }, 240))
        << "the coin counter reads " << Counter(IDCurrencyItem::VelkCoin) << ", the purse holds " << Coins();
    // The home scene was loaded a second time, so this shows that the intro is held back within
    // one run and not just after a restart.
    EXPECT_EQ(Eng::Engine::FindAnyObjectByType<Velk21::Common::OnboardingScriptingUI>(), nullptr) << "the intro came again";
    Passed("home_after_battle");

    // A mission: the claimable row pays its reward.
    Tap(Shown("Missions"));
    ASSERT_TRUE(StepUntil([] { return TopModal<MissionModal>() != nullptr; }, 120)) << "no mission list";
    Frames(30);
    MissionModal* missions = TopModal<MissionModal>();
    Passed("missions");
    MissionItemView* claimable = nullptr;
    for (auto& row : missions->missionListView->items)
        if (!claimable && row->btnClaim->gameObject().activeInHierarchy()) claimable = row.get();
    ASSERT_NE(claimable, nullptr) << "no mission can be claimed after a won battle";
    // The first reward is compared with the coin purse, so it has to be one paid in coins. It is
    // read before the tap, because claiming may change the row.
    const int64_t missionReward = claimable->_dataModel->Data.rewardData.rewards.at(0).Quantity;
    const int64_t beforeMission = Coins();
    Tap(claimable->btnClaim.get());
    Frames(30);
    EXPECT_EQ(Coins(), beforeMission + missionReward);
    Passed("mission_claimed");
    // The reward popup, then the list.
    CloseModals();
    ASSERT_FALSE(HasFatalFailure());
    Passed("home_after_missions");

    // The quiz: the right answer pays.
    Tap(Shown("Quiz"));
    ASSERT_TRUE(StepUntil([] { return Eng::Engine::FindAnyObjectByType<QuizComp>() != nullptr; }, 120)) << "no quiz";
    Frames(40);
    auto* quiz = Eng::Engine::FindAnyObjectByType<QuizComp>();
    Passed("quiz");
    const int64_t beforeQuiz = Coins();
    // The quiz's result is the index of the right answer among the items; at() throws on a bad
    // index instead of reading past the end.
    Tap(quiz->quizAnswerItems.at(static_cast<size_t>(quiz->_currentQuiz.result)).get());
    Frames(20);
    EXPECT_EQ(Coins(), beforeQuiz + 10);
    Passed("quiz_answered");
    Tap(Shown("Back"));
    // A count of one means the quiz has left the stack and the home screen is alone on it.
    ASSERT_TRUE(StepUntil([] { return UI::ScreenContainer::Count() == 1; }, 120)) << "the quiz would not go back";
    Frames(30);
    Passed("home_after_quiz");

    // The settings: French, 30 frames a second.
    Tap(Shown("Settings"));
    // The settings open on the sound page, so seeing it tells that the dialog is up; the tabs lead
    // to the others.
    ASSERT_TRUE(StepUntil([] { return Shown("SoundPage") != nullptr; }, 120)) << "no settings";
    Frames(30);
    Passed("settings");
    Tap(Shown("LanguageTab"));
    auto* dropdown = Shown("Language")->GetComponent<Eng::Dropdown>();
    ASSERT_NE(dropdown, nullptr);
    Tap(dropdown);
    // The items are searched for in the open list, so it has to be expanded first.
    ASSERT_TRUE(dropdown->IsExpanded());
    Passed("settings_language");
    const int french = Eng::LocalizationSettings::IndexOfLocale("fr");
    Eng::GameObject* frenchItem = nullptr;
    // Items are matched by index, so the dropdown must list the locales in their own order. If
    // French is absent the pointer stays null and Tap reports it.
    for (auto* item : dropdown->list()->GetComponentsInChildren<Eng::DropdownItem>())
        if (item->index == french) frenchItem = &item->gameObject();
    Tap(frenchItem);
    EXPECT_EQ(Eng::LocalizationSettings::SelectedLocale().code, "fr");
    Tap(Shown("DisplayTab"));
    Tap(Shown("FPS30"));
    // Shows that the choice reached the engine; whether it was stored is checked in the settings
    // file further down.
    EXPECT_EQ(_engine->targetFrameRate(), 30);
    Passed("settings_display");
    CloseModals();
    ASSERT_FALSE(HasFatalFailure());
    Passed("home_in_french");

    // Read before Stop, because the holders go away with the engine.
    const Progress left = Read();
    EXPECT_EQ(left.sarvo, MapBattlePlayStatus::Won);
    EXPECT_EQ(left.tessan, MapBattlePlayStatus::Unlocked);
    EXPECT_EQ(left.claimedMissions, 1);
    // Everything earned since the top-up: from 500 coins, with 120 won and a mission worth 50, it
    // is 500 + 240 + 50 + 10 = 800.
    EXPECT_EQ(left.coins, beforeBattle.coins + 2 * coinsWon + missionReward + 10);
    EXPECT_GT(left.stars, beforeBattle.stars);
    const int languageNumber = static_cast<int>(MorvaGames::LanguageManager::Instance()->Language()->language);
    EXPECT_EQ(_log.Count(Eng::LogType::Error), 0) << ::testing::PrintToString(_log.Messages());
    Stop();

    // ---- The files as stored, read without the game's holders.
    const auto savedCurrency = [&](IDCurrencyItem id) {
        // The -1 at the end keeps a currency missing from the file apart from one stored as zero.
        const nlohmann::json currency = SavedData("currency_item_data.dat");
        for (const auto& entry : currency["DataRuntime"])
            if (entry["SubCategoryId"] == EnumToInt(id)) return entry["Quantity"].get<int64_t>();
        return int64_t{-1};
    };
    EXPECT_EQ(savedCurrency(IDCurrencyItem::VelkCoin), left.coins);
    EXPECT_EQ(savedCurrency(IDCurrencyItem::Star), left.stars);
    const nlohmann::json inventory = SavedData("inventory_item_data.dat")["DataRuntime"];
    for (size_t i = 0; i < needs.size(); ++i) {
        int64_t saved = -1;
        // Both ids are compared, since a sub-category number may occur in more than one category.
        // The list required was filled in the order of needs, so index i means the same item in
        // both.
        for (const auto& entry : inventory)
            if (entry["CategoryId"] == EnumToInt(needs[i].idCategory) && entry["SubCategoryId"] == EnumToInt(needs[i].idInventoryItem))
                saved = entry["Quantity"].get<int64_t>();
        EXPECT_EQ(saved, left.required[i]) << "item " << EnumToInt(needs[i].idInventoryItem);
    }
    const nlohmann::json battles = SavedData("map_battle_data.dat")["DataRuntime"];
    // Guards the two lookups below, which take the first stored battle to be Sarvo and the second
    // to be Tessan.
    ASSERT_GE(battles.size(), 2u);
    EXPECT_EQ(battles[0]["mapBattlePlayNormalStatus"], EnumToInt(MapBattlePlayStatus::Won));
    EXPECT_EQ(battles[1]["mapBattlePlayNormalStatus"], EnumToInt(MapBattlePlayStatus::Unlocked));
    int claimedInFile = 0;
    const nlohmann::json savedMissions = SavedData("mission_data.dat");
    // This file spells its list dataRuntime, with a small d, unlike the saves read above. An entry
    // without isClaimed counts as unclaimed.
    for (const auto& m : savedMissions["dataRuntime"]) claimedInFile += m.value("isClaimed", false) ? 1 : 0;
    EXPECT_EQ(claimedInFile, 1);
    const nlohmann::json settings = SavedSettings();
    ASSERT_TRUE(settings.is_object());
    // The fallback 0 differs from the expected 30, so a missing key fails like a wrong value.
    EXPECT_EQ(settings.value(DisplayFPSManager::PlayerPrefsFPSKey, 0), 30) << settings.dump();
    EXPECT_EQ(settings.value(MorvaGames::LanguageManager::LanguagePrefs, -1), languageNumber) << settings.dump();
    EXPECT_EQ(settings.value(Content::kIntroShownKey, 0), 1) << settings.dump();

    // ---- Second start on the same folder.
    Start();
    ASSERT_TRUE(StepUntil([] { return TopScreen<Velk21::HomeMenu::HomeScreen>() != nullptr; }, 900))
        << "the second start never reached home";
    // The first start had to bring up the intro within 60 frames of the home screen, so its
    // absence after the same wait means something.
    Frames(60);
    EXPECT_EQ(Eng::Engine::FindAnyObjectByType<Velk21::Common::OnboardingScriptingUI>(), nullptr) << "the intro played twice";
    Passed("second_start_home");
    const Progress found = Read();
    // No wait for the counter this time: no coins fly in after a restart, so it should already
    // show the stored amount.
    EXPECT_EQ(Counter(IDCurrencyItem::VelkCoin), std::to_string(left.coins));
    EXPECT_EQ(Counter(IDCurrencyItem::Star), std::to_string(left.stars));
    EXPECT_EQ(found.coins, left.coins);
    EXPECT_EQ(found.stars, left.stars);
    EXPECT_EQ(found.required, left.required);
    EXPECT_EQ(found.sarvo, MapBattlePlayStatus::Won);
    EXPECT_EQ(found.tessan, MapBattlePlayStatus::Unlocked);
    EXPECT_EQ(found.claimedMissions, 1);
    EXPECT_EQ(found.missions, left.missions);
    EXPECT_EQ(Eng::LocalizationSettings::SelectedLocale().code, "fr");
    ASSERT_NE(MorvaGames::LanguageManager::Instance(), nullptr);
    ASSERT_NE(MorvaGames::LanguageManager::Instance()->Language(), nullptr);
    EXPECT_EQ(static_cast<int>(MorvaGames::LanguageManager::Instance()->Language()->language), languageNumber);
    // This engine object is new, so the rate must have been applied again from the stored setting.
    // The next line asks the manager for the same choice.
    EXPECT_EQ(_engine->targetFrameRate(), 30);
    EXPECT_EQ(DisplayFPSManager::GetCurrentFPS(), FPSType::FPS30);
    EXPECT_EQ(_log.Count(Eng::LogType::Error), 0) << ::testing::PrintToString(_log.Messages());
}

} // namespace
