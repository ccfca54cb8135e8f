// The front end as built by the content, driven by taps: the launch creates the loading overlay
// and binds it, the home play button opens the campaign map, a cell opens the detail sheet (also
// after it was closed), its play opens the ready screen, whose rows and play button lead into
// the battle under the overlay.
#include "tests/support/LaunchFixture.h"

#include "content/Content.h"
#include "content/front_end/home/IntroContent.h"
#include "src/front_end/common/OnboardingScriptingUI.h"
#include "src/front_end/home_menu/HomeMenuController.h"
#include "src/front_end/home_menu/HomeScreen.h"
#include "src/front_end/loading/LoadingController.h"
#include "src/front_end/loading/LoadingOverlayLink.h"
#include "src/front_end/loading/LoadingSceneController.h"
#include "src/front_end/loading/VersionService.h"
#include "src/front_end/loading/VersionSettings.h"
#include "src/front_end/map_battle/CampaignHardToggle.h"
#include "src/front_end/map_battle/ILoadingOverlay.h"
#include "src/front_end/map_battle/MapBattleRequireItemScreen.h"
#include "src/front_end/map_battle/MapBattleScreen.h"
#include "src/game_data/startup/GameDataScopes.h"
#include "src/game_data/startup/GamePurchaseProcessorAdapter.h"
#include "src/game_data/startup/LoadingOverlayLinks.h"
#include "src/ui/dialogs/PurchaseModal.h"
#include "src/game_data/report_views/ItemSprites.h"
#include "src/ui/overlays/LoadingUIController.h"
#include "src/ui/overlays/Toast.h"
#include "src/ui/screens/ScreenContainer.h"

#include "engine/audio/AudioOutput.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/StoreReview.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <string>

using namespace PersistenceTesting;
using namespace Velk21::MapBattle;
using Velk21::Loading::LoadingController;
using Velk21::Loading::LoadingSceneController;
using Velk21::Loading::LoadingUIController;
using Velk21::Loading::VersionSettings;
namespace UI = MorvaGames::Core::UINavigator;

namespace {

// Drives the built front end through whole scenes: a test loads a scene, sends pointer events to
// widgets found in it, runs frames, and reads back live objects, preferences and the log.
// TopScreen looks at the last entry of the shared screen stack and gives null both for an empty
// stack and for a top screen of another type, so tests poll it through StepUntil to learn when a
// transition has finished. Menu objects exist only after LaunchToHome. The effects of a tap arrive
// over later frames, which is why taps are followed by Frames or StepUntil before anything is
// checked.
template <class T>
T* TopScreen() {
    if (UI::ScreenContainer::stackScreen.empty()) return nullptr;
    return dynamic_cast<T*>(UI::ScreenContainer::stackScreen.back().get());
}

// Starts each test as a player who has already seen the intro. The one test that wants the intro
// deletes the key again before it launches.
class FrontEndContentTest : public TestSupport::LaunchTest {
protected:
    void SetUp() override {
        LaunchTest::SetUp();
        // The first-start intro has been seen: it would hold the menu's taps for its 20 s.
        Eng::Prefs::SetInt(Content::kIntroShownKey, 1);
    }

    // A press and release on the centre of `target`'s rectangle, through the engine's pointer input.
    void Tap(const Eng::Component* target) {
        // A fatal assertion in a helper leaves only the helper. The test is marked as failed but
        // goes on after Tap, so a test that uses the target itself needs its own null check.
        ASSERT_NE(target, nullptr);
        const auto* rect = dynamic_cast<const Eng::RectTransform*>(&target->transform());
        ASSERT_NE(rect, nullptr);
        const auto corners = rect->GetWorldCorners();
        // Corners 0 and 2 are diagonally opposite, so half their sum is the centre: (100, 200) and
        // (300, 260) give (200, 230).
        const Eng::Vec3 at = (corners[0] + corners[2]) * 0.5f;
        // Press and release use the same pointer and the same point, and both are queued before
        // the single Pump, so the gesture contains no movement that could pass for a drag.
        Eng::Input::QueuePointerDown(0, {at.x, at.y});
        Eng::Input::QueuePointerUp(0, {at.x, at.y});
        Pump();
    }

    // Frames that also finish the file work started in them.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Pump();
    }

    // Runs the launch from "Logo" up to the home screen.
    void LaunchToHome() {
        // Nothing awaits this load. The frames that StepUntil runs below carry it forward, until
        // the home screen is on top of the stack.
        Eng::SceneManager::LoadSceneAsync("Logo", Eng::LoadSceneMode::Single).task.Forget();
        ASSERT_TRUE(StepUntil([] { return TopScreen<Velk21::HomeMenu::HomeScreen>() != nullptr; }))
            << "the home screen never showed";
        // Being on the stack does not mean that the home screen has settled. These frames let the
        // overlay hide and the opening finish before a test reads state or taps.
        Frames(60);
    }
};

TEST_F(FrontEndContentTest, TheLaunchCreatesTheOverlayShowsItOnceAndBindsItTheReviewPromptAndThePurchases) {
    LaunchToHome();
    LoadingUIController* overlay = LoadingUIController::Instance();
    ASSERT_NE(overlay, nullptr) << "no loading overlay was created at launch";
    // The count is read after the whole way from "Logo" to the home screen, so a second show
    // anywhere on that way would make it 2.
    EXPECT_EQ(overlay->LoadingCount(), 1) << "the launch shows the overlay exactly once";
    ASSERT_TRUE(overlay->loadingView);
    EXPECT_FALSE(overlay->loadingView->gameObject().activeSelf()) << "hidden once the home scene has loaded";
    ASSERT_NE(overlay->gameObject().scene(), nullptr);
    EXPECT_EQ(overlay->gameObject().scene()->name(), "DontDestroyOnLoad") << "the overlay is kept across scene loads";

    EXPECT_TRUE(LoadingOverlayLinks::IsBound());
    EXPECT_TRUE(Velk21::Loading::LoadingOverlayLink::show);
    EXPECT_TRUE(Velk21::Loading::LoadingOverlayLink::hide);
    EXPECT_TRUE(Velk21::Loading::LoadingOverlayLink::initReview);
    EXPECT_NE(ILoadingOverlay::Current, nullptr);

    GameDataScopes* root = Eng::FindAnyObjectByType<GameDataScopes>();
    ASSERT_NE(root, nullptr);
    auto* purchases = root->Container()->TryResolve<IGamePurchaseProcessor>();
    ASSERT_NE(purchases, nullptr) << "the rows' purchase service is registered";
    // The container hands out the interface; the cast reaches the adapter behind it, so that the
    // next check can compare processors by address. An equal but separate processor would not
    // pass.
    auto* adapter = dynamic_cast<GamePurchaseProcessorAdapter*>(purchases);
    ASSERT_NE(adapter, nullptr);
    EXPECT_EQ(adapter->Processor(), root->gamePurchaseProcessor) << "the purchases go to the run's processor";

    // The start-up review set-up fetched the review information: a review now runs the store's
    // flow instead of opening the store page, as a prompt that never set up does.
    Eng::StoreReview::Reset();
    // This prompt proves that opened pages are recorded: the count goes from 0 to 1. The root's
    // prompt must then leave it at 1, while falling back to the store page would make it 2.
    InAppReview unprepared;
    Await(unprepared.LaunchReview());
    ASSERT_EQ(Eng::StoreReview::OpenedUrls().size(), 1u);
    Await(root->inAppReview->LaunchReview());
    EXPECT_EQ(Eng::StoreReview::OpenedUrls().size(), 1u) << "the start-up review set-up did not run";
    EXPECT_TRUE(root->inAppReview->IsReviewed());
    // The recorded pages are static state, so they are cleared again rather than left for
    // whichever test runs next in this process.
    Eng::StoreReview::Reset();

    // The logo splash is gone before its own unload: that is no warning.
    EXPECT_EQ(log.CountContaining("is not loaded"), 0);
    EXPECT_EQ(log.Count(Eng::LogType::Error), 0);
}

// Walks one unbroken path, in which each stage works on the screen the previous one left open. The
// fatal assertions between stages stop the test before it dereferences a screen that never came.
TEST_F(FrontEndContentTest, TheMapCellsOpenTheSheetAgainAfterAClosePlayLeadsToTheReadyScreenAndIntoTheBattle) {
    LaunchToHome();
    auto* menu = Eng::FindAnyObjectByType<Velk21::HomeMenu::HomeMenuController>();
    ASSERT_NE(menu, nullptr);
    Tap(menu->btnOpenMapBattle.get());
    ASSERT_TRUE(StepUntil([] { return TopScreen<MapBattleScreen>() != nullptr; }, 120));
    Frames(30);
    MapBattleScreen* map = TopScreen<MapBattleScreen>();

    // One cell per battle, each with the progress holder, its name and one status icon.
    const auto cells = Eng::Engine::FindObjectsByType<ItemBattleView>();
    // The expected number comes from the catalogue, so adding a battle needs no change here, while
    // a cell too few or too many is caught.
    ASSERT_EQ(cells.size(), Content::Catalogues().mapBattleDataConfig->data.size());
    ItemBattleView* sarvo = nullptr;
    for (ItemBattleView* cell : cells) {
        EXPECT_NE(cell->mapBattleDataHolder, nullptr) << "a cell lacks the progress holder";
        ASSERT_TRUE(cell->txtNameBattle);
        EXPECT_FALSE(cell->txtNameBattle->text().empty());
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test: "map_name_x" returns 0 and fails, "Sarvo" returns npos and passes.
        EXPECT_EQ(cell->txtNameBattle->text().rfind("map_name_", 0), std::string::npos) << "a key, not a name";
        int shown = 0;
        // Counts the active icons instead of stopping at the first, so a cell with no status and a
        // cell with two both fail.
        for (const auto& icon : cell->itemStatusBattleView->dataSprites) shown += icon.objIcon->activeSelf() ? 1 : 0;
        EXPECT_EQ(shown, 1) << cell->txtNameBattle->text();
        if (cell->_mapBattleData.idBattle == IDMapBattle::Sarvo) sarvo = cell;
    }
    ASSERT_NE(sarvo, nullptr);
    EXPECT_EQ(sarvo->_mapBattleData.GetBattleStatus(BattleDiffType::Normal), MapBattlePlayStatus::Unlocked);

    // Open, close with the sheet's own button, open again.
    MapBattleAimController* aim = map->mapBattleAimController.get();
    const Eng::Button* cancel = map->sheetDetailBattle->sheets.front().cancelButton.get();
    // Round 0 opens and closes the sheet, round 1 only opens it. The sheet is therefore still open
    // after the loop, which the tap on its play button relies on.
    for (int round = 0; round < 2; ++round) {
        Tap(sarvo->btnOpenDetailBattle.get());
        Frames(30);
        EXPECT_TRUE(map->toggleSheetDetailBattle->isOn()) << "round " << round;
        EXPECT_EQ(aim->txtNameBattle->text(), "Sarvo");
        EXPECT_FLOAT_EQ(aim->gridCanvasGroup->alpha(), 0) << "the grid hides behind the open sheet";
        if (round == 0) {
            Tap(cancel);
            Frames(30);
            EXPECT_FALSE(map->toggleSheetDetailBattle->isOn());
            EXPECT_FLOAT_EQ(aim->gridCanvasGroup->alpha(), 1);
        }
    }

    Tap(aim->btnPlay.get());
    ASSERT_TRUE(StepUntil([] { return TopScreen<MapBattleRequireItemScreen>() != nullptr; }, 120));
    Frames(30);
    MapBattleRequireItemScreen* ready = TopScreen<MapBattleRequireItemScreen>();
    EXPECT_EQ(ready->_idMapBattle, IDMapBattle::Sarvo);
    EXPECT_EQ(ready->titleTxt->text(), "Sarvo");
    const auto& needs = Content::Catalogues().mapBattleDataConfig->GetRequireBattleItem(IDMapBattle::Sarvo).requireItemData;
    int active = 0;
    for (const auto& row : ready->itemRequireViews) {
        // Inactive rows stay in the list but are not part of this battle's requirements, so they
        // are neither checked nor counted. The active ones must match the catalogue's requirements
        // in number.
        if (!row->gameObject().activeSelf()) continue;
        ++active;
        EXPECT_NE(row->_gamePurchaseProcessor, nullptr) << "every row, copies too, can buy";
        EXPECT_FALSE(row->txtName->text().empty());
        EXPECT_NE(row->txtAmountPerAmountRequire->text().find('/'), std::string::npos);
    }
    EXPECT_EQ(active, static_cast<int>(needs.size()));
    EXPECT_TRUE(ready->_isAcceptToBattle) << "a fresh install can play the first battle";

    // A row opens the buy-packs dialog; confirming one pack pays its price and delivers it, and
    // the screen fills again.
    GameDataScopes* root = Eng::FindAnyObjectByType<GameDataScopes>();
    ASSERT_NE(root, nullptr);
    const ItemRequireView* first = ready->itemRequireViews.front().get();
    // Category, item and catalogue entry are copied out before the purchase, because the screen
    // fills its rows again afterwards and the row's own data is then no longer a fixed reference.
    const IDCategoryInventoryItem category = first->_data.idCategory;
    const auto item = static_cast<int32_t>(first->_data.idInventoryItem);
    const InventoryConfigDataModel entry = root->inventoryItemDataConfig->GetItem(category, first->_data.idInventoryItem);
    const auto coins = [root] {
        return root->currencyItemDataHolder->GetQuantityItemPlayerData(IDCategoryInventoryItem::Currency,
                                                                        static_cast<int32_t>(IDCurrencyItem::VelkCoin));
    };
    // Both balances are taken before the tap, and the checks below compare differences. With 500
    // coins, 3 items, a price of 50 and packs of 10, for example, the result must be 450 coins and
    // 13 items.
    const int64_t coinsBefore = coins();
    const int64_t ownedBefore = root->inventoryItemDataHolder->GetQuantityItemPlayerData(category, item);
    ASSERT_GE(coinsBefore, entry.priceOther.amount) << "a fresh install can afford one pack";
    Tap(first);
    ASSERT_TRUE(StepUntil([] { return Eng::FindAnyObjectByType<UI::PurchaseModal>() != nullptr; }, 60));
    Frames(30);
    Tap(Eng::FindAnyObjectByType<UI::PurchaseModal>()->confirmBtn.get());
    const auto owned = [&] { return root->inventoryItemDataHolder->GetQuantityItemPlayerData(category, item); };
    // The purchase completes some frames after the tap, so the wait ends on any change in the
    // owned amount. The exact amounts are checked afterwards, which tells a wrong delivery apart
    // from none.
    ASSERT_TRUE(StepUntil([&] { return owned() != ownedBefore; }, 120)) << "the confirm tap bought nothing";
    EXPECT_EQ(coins(), coinsBefore - entry.priceOther.amount);
    EXPECT_EQ(owned(), ownedBefore + entry.quantityPack);

    LoadingUIController* overlay = LoadingUIController::Instance();
    ASSERT_NE(overlay, nullptr);
    // The launch has already added to this count, so the battle load is measured as a difference
    // of one and not against a fixed total.
    const int32_t shows = overlay->LoadingCount();
    // Play is called directly here, so this step does not pass through pointer input as the
    // earlier ones do.
    ready->OnClickPlay();
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == "SarvoBattle"; }, 600));
    Frames(60);
    EXPECT_EQ(overlay->LoadingCount(), shows + 1) << "the battle loaded under the overlay";
    EXPECT_FALSE(overlay->loadingView->gameObject().activeSelf()) << "and the overlay went away after";
    // The pointer was taken before the scene change. It can still be compared and read because the
    // overlay is kept across loads.
    EXPECT_EQ(LoadingUIController::Instance(), overlay) << "the same overlay serves every load";
}

TEST_F(FrontEndContentTest, TheIntroPlaysOverTheHomeScreenOnTheFirstStartOnlyAndLeavesItsTextInTheBackground) {
    // Undoes what SetUp wrote. This has to happen before the launch, since the key decides whether
    // the home scene starts the intro.
    Eng::Prefs::DeleteKey(Content::kIntroShownKey);
    LaunchToHome();
    ASSERT_TRUE(StepUntil([] { return Eng::FindAnyObjectByType<Velk21::Common::OnboardingScriptingUI>() != nullptr; }, 60));
    auto* intro = Eng::FindAnyObjectByType<Velk21::Common::OnboardingScriptingUI>();
    // The key already reads 1 while the intro is still on screen, so it marks the intro as
    // started, not as finished.
    EXPECT_EQ(Eng::Prefs::GetInt(Content::kIntroShownKey, 0), 1);
    EXPECT_EQ(UI::ScreenContainer::Count(), 1) << "the intro opens no second home screen";
    ASSERT_TRUE(intro->backgroundMenu);
    EXPECT_FALSE(intro->backgroundMenu->activeSelf()) << "the menu's background makes way for the intro";
    // 1320 frames are 22 s at 60 frames a second, a little more than the 20 s the intro lasts.
    Frames(60 * 22);
    for (const auto& back : intro->background) EXPECT_FALSE(back->gameObject().activeSelf());
    EXPECT_TRUE(intro->backgroundMenu->activeSelf());
    // The text now hangs under the menu's background, so it stays with that background after the
    // intro's own pictures are switched off.
    EXPECT_EQ(intro->textAnimSeq->transform().parent(), &intro->backgroundMenu->transform());
    // The menu answers taps again: play opens the campaign map.
    auto* menu = Eng::FindAnyObjectByType<Velk21::HomeMenu::HomeMenuController>();
    Tap(menu->btnOpenMapBattle.get());
    EXPECT_TRUE(StepUntil([] { return TopScreen<MapBattleScreen>() != nullptr; }, 120));

    // The next home scene has no intro.
    Eng::SceneManager::LoadSceneAsync("HomeMenu", Eng::LoadSceneMode::Single).task.Forget();
    Frames(120);
    EXPECT_EQ(Eng::FindAnyObjectByType<Velk21::Common::OnboardingScriptingUI>(), nullptr);
}

TEST_F(FrontEndContentTest, TheAnimatedSplashPlaysItsSoundsFromItsClipAndHandsOverToTheHomeScreen) {
    Eng::NullAudioOutput& out = *Eng::AudioModule::Get().nullOutput();
    // Drops plays recorded earlier, so the counts below belong to this scene alone. Exactly one
    // play each also rules out a clip event that fires twice.
    out.Clear();
    Eng::SceneManager::LoadSceneAsync("SplashAnim", Eng::LoadSceneMode::Single).task.Forget();
    Frames(100); // the emblem's clip is over
    EXPECT_EQ(out.CountPlays("transition_whoosh"), 1);
    EXPECT_EQ(out.CountPlays("coin_chime"), 1);
    ASSERT_TRUE(StepUntil([] { return TopScreen<Velk21::HomeMenu::HomeScreen>() != nullptr; }));
    Frames(60);
    EXPECT_EQ(Eng::SceneManager::GetSceneByName("SplashAnim"), nullptr);
    EXPECT_EQ(ActiveScene(), "HomeMenu");
    EXPECT_EQ(log.Count(Eng::LogType::Warning), 0);
    EXPECT_EQ(log.Count(Eng::LogType::Error), 0);
}

// The status a cell's icons show (the one active icon).
MapBattlePlayStatus CellStatus(const ItemBattleView& cell) {
    for (const auto& icon : cell.itemStatusBattleView->dataSprites)
        if (icon.objIcon->activeSelf()) return icon.status;
    // Reached when no icon is active. No case below expects this status, so a cell without an icon
    // fails its comparison.
    return MapBattlePlayStatus::CommingSoon;
}

// Searches anew on each call, so it finds the cells of the map that is built at that moment. Null
// means that no cell shows the battle.
ItemBattleView* Cell(IDMapBattle id) {
    for (ItemBattleView* cell : Eng::Engine::FindObjectsByType<ItemBattleView>())
        if (cell->_mapBattleData.idBattle == id) return cell;
    return nullptr;
}

// Wins Sarvo at one difficulty and then visits the map at both, showing that progress is kept per
// difficulty. Each case sets the toggle, leaves the map, reopens it and compares cells, marker
// flag and play button.
TEST_F(FrontEndContentTest, TheDifficultyTogglesSetTheDifficultyTheCellsTheMarkersAndPlayReadOnTheNextOpening) {
    LaunchToHome();
    GameDataScopes* root = Eng::FindAnyObjectByType<GameDataScopes>();
    ASSERT_NE(root, nullptr);
    MapBattleDataHolder& progress = *root->mapBattleDataAsset;
    const BattleDiffType first = progress.Data()->currentDiffType;
    // Takes the opposite of whatever the progress starts with: Normal gives Hard, Hard gives
    // Normal. The cases therefore do not depend on the starting difficulty.
    const BattleDiffType other = first == BattleDiffType::Hard ? BattleDiffType::Normal : BattleDiffType::Hard;
    Await(progress.WonBattle(IDMapBattle::Sarvo)); // won at the current difficulty only

    auto* menu = Eng::FindAnyObjectByType<Velk21::HomeMenu::HomeMenuController>();
    ASSERT_NE(menu, nullptr);
    // Returns null on a timeout because gtest's fatal assertions work only in functions returning
    // void. The callers assert on the result instead.
    const auto openMap = [&]() -> MapBattleScreen* {
        Tap(menu->btnOpenMapBattle.get());
        if (!StepUntil([] { return TopScreen<MapBattleScreen>() != nullptr; }, 120)) return nullptr;
        Frames(30);
        return TopScreen<MapBattleScreen>();
    };
    // The other difficulty comes first, so both taps on a toggle really change the value. There
    // Sarvo is not won and Tessan stays locked; back at the first one, the win shows on Sarvo and
    // has unlocked Tessan.
    struct Case {
        BattleDiffType diff;
        MapBattlePlayStatus sarvo, tessan;
        bool vietNamFlag; // Sarvo's marker flag
    } cases[] = {{other, MapBattlePlayStatus::Unlocked, MapBattlePlayStatus::Locked, false},
                 {first, MapBattlePlayStatus::Won, MapBattlePlayStatus::Unlocked, true}};
    Eng::Sprite* vietNam = ItemSprites::Get(Content::Catalogues().flagHoldConfig->GetFlagSprite(CountryBattle::VietNam));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(EnumName(c.diff)));
        MapBattleScreen* map = openMap();
        ASSERT_NE(map, nullptr);
        CampaignHardToggle* toggle = nullptr;
        for (CampaignHardToggle* t : Eng::Engine::FindObjectsByType<CampaignHardToggle>())
            if (t->diffType == c.diff) toggle = t;
        ASSERT_NE(toggle, nullptr);
        Tap(toggle->toggleHard.get());
        Frames(5);
        EXPECT_EQ(progress.Data()->currentDiffType, c.diff);
        for (CampaignHardToggle* t : Eng::Engine::FindObjectsByType<CampaignHardToggle>())
            EXPECT_EQ(t->toggleHard->isOn(), t->diffType == c.diff) << "one difficulty at a time";
        // The map reads the difficulty when it is built: back home and open it again.
        Tap(map->btnsBack.front().get());
        ASSERT_TRUE(StepUntil([] { return TopScreen<Velk21::HomeMenu::HomeScreen>() != nullptr; }, 120));
        Frames(30);
        // The earlier pointer belongs to the map that was just closed, so it is replaced before
        // anything is read from the new one.
        map = openMap();
        ASSERT_NE(map, nullptr);
        ASSERT_NE(Cell(IDMapBattle::Sarvo), nullptr);
        EXPECT_EQ(CellStatus(*Cell(IDMapBattle::Sarvo)), c.sarvo);
        EXPECT_EQ(CellStatus(*Cell(IDMapBattle::Tessan)), c.tessan);
        MapBattleAimController* aim = map->mapBattleAimController.get();
        // Comparing the equality with a bool checks both directions: the flag must be this very
        // sprite after the win and must be a different one without it.
        EXPECT_EQ(aim->GetAimBattleConfig(IDMapBattle::Sarvo)->flagHold->sprite() == vietNam, c.vietNamFlag);

        // Tessan's sheet: locked shows the lock and play answers with a toast instead of the ready screen.
        Tap(Cell(IDMapBattle::Tessan)->btnOpenDetailBattle.get());
        Frames(30);
        const bool locked = c.tessan == MapBattlePlayStatus::Locked;
        EXPECT_EQ(aim->imgLockIcon->gameObject().activeSelf(), locked);
        Tap(aim->btnPlay.get());
        Frames(20);
        if (locked) {
            EXPECT_NE(TopScreen<MapBattleScreen>(), nullptr) << "a locked battle opens no ready screen";
            EXPECT_NE(Eng::FindAnyObjectByType<UI::Toast>(), nullptr) << "the locked toast";
            Tap(map->btnsBack.front().get());
        } else {
            ASSERT_TRUE(StepUntil([] { return TopScreen<MapBattleRequireItemScreen>() != nullptr; }, 120));
            EXPECT_EQ(TopScreen<MapBattleRequireItemScreen>()->_idMapBattle, IDMapBattle::Tessan);
        }
        // Only the locked case returns home, because the next case opens the map from the menu.
        // The unlocked case is the last one and may end on the ready screen.
        if (locked) {
            ASSERT_TRUE(StepUntil([] { return TopScreen<Velk21::HomeMenu::HomeScreen>() != nullptr; }, 120));
            Frames(30);
        }
    }
}

} // namespace
