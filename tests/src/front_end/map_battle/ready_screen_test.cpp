// The ready-to-battle screen: its rows against the inventory, top-ups and the play button.
#include "tests/support/PersistenceFixture.h"

#include "src/front_end/map_battle/ILoadingOverlay.h"
#include "src/front_end/map_battle/MapBattleRequireItemScreen.h"
#include "src/game_data/holders/InventoryItemDataHolder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/di/LifetimeScope.h"
#include "engine/tasks/Scheduler.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace PersistenceTesting;
using namespace Velk21::MapBattle;
using Cat = IDCategoryInventoryItem;

namespace {

// The ids are kept as integers because the inventory calls take them in that form. They are cast
// back where a field wants the enum.
constexpr int32_t kHowitzer = EnumToInt(IDInventoryItem::Howitzer_105mm);
constexpr int32_t kShell = EnumToInt(IDInventoryItem::Bullet_105mm);
constexpr int32_t kMortar = EnumToInt(IDInventoryItem::Mortar_60mm);

// Holds every purchase until the test settles it.
class HeldPurchases : public IGamePurchaseProcessor {
public:
    // Both callbacks are kept, so a test can choose the outcome and its moment, even after the row
    // that asked for the purchase has been destroyed.
    struct Call {
        IDInventoryItem item;
        int32_t packs;
        SuccessCallback onSuccess;
        ErrorCallback onError;
    };
    std::vector<Call> calls;
    void BuyItemAsync(IDCategoryInventoryItem, IDInventoryItem idItem, int32_t amoutPack, SuccessCallback onSuccess,
                      ErrorCallback onError) override {
        // Neither callback runs here. The purchase stays open until a test calls one of them, and
        // the category is not recorded.
        calls.push_back({idItem, amoutPack, std::move(onSuccess), std::move(onError)});
    }
};

// Records the overlay's calls and completes each at once.
class RecordingOverlay : public ILoadingOverlay {
public:
    // Show and Hide write to the same list, so comparing it checks their order as well as their
    // number.
    std::vector<std::string> calls;
    Eng::Task<void> Show() override {
        calls.push_back("show");
        return Eng::Task<void>::FromResult();
    }
    Eng::Task<void> Hide() override {
        calls.push_back("hide");
        return Eng::Task<void>::FromResult();
    }
};

// Configure dereferences the four pointers without a check, so they must be set before the scope
// becomes active. The scope owns none of them; they belong to the fixture.
class ReadyScope : public Eng::DI::LifetimeScope {
public:
    MapBattleDataConfig* battles = nullptr;
    InventoryItemDataConfig* items = nullptr;
    InventoryItemDataHolder* inventory = nullptr;
    IGamePurchaseProcessor* purchases = nullptr;

protected:
    void Configure(Eng::DI::ContainerBuilder& builder) override {
        builder.RegisterInstance(*battles);
        builder.RegisterInstance(*items);
        builder.RegisterInstance(*inventory);
        // Registered under the interface, so that whoever asks for IGamePurchaseProcessor gets the
        // held purchases.
        builder.RegisterInstance<IGamePurchaseProcessor>(*purchases);
    }
};

class ReadyScreenTest : public PersistenceTest {
protected:
    void SetUp() override {
        PersistenceTest::SetUp();
        items = std::make_shared<InventoryItemDataConfig>();
        for (auto [cat, id] : {std::pair{Cat::Weapon, kHowitzer}, {Cat::Bullet, kShell}, {Cat::Weapon, kMortar}}) {
            InventoryConfigDataModel e;
            e.idCategory = cat;
            e.idItem = static_cast<IDInventoryItem>(id);
            e.quantityPack = 10;
            items->data.push_back(e);
        }
        auto need = [](Cat cat, int32_t id, int32_t n) {
            return MapBattleRequireItemData{cat, static_cast<IDInventoryItem>(id), n};
        };
        // The battles need three, two and no items, which makes the row count grow, shrink and
        // reach zero in the tests.
        battles.mapInventoryData = {
            {IDMapBattle::Sarvo, {need(Cat::Weapon, kHowitzer, 2), need(Cat::Bullet, kShell, 20), need(Cat::Weapon, kMortar, 1)}},
            {IDMapBattle::Orlin, {need(Cat::Weapon, kHowitzer, 2), need(Cat::Bullet, kShell, 20)}},
            {IDMapBattle::Tessan, {}},
        };
        // Sarvo can be loaded, while Tessan's scene value of 0 stands for no scene. Orlin has no
        // entry because the tests only fill its rows and never play it.
        battles.data = {{IDMapBattle::Sarvo, "", BattleScene::SarvoBattle, 300},
                        {IDMapBattle::Tessan, "", static_cast<BattleScene>(0), 300}};
        inventory.fileName = "inventory_item_data";
        inventory.inventoryItemDataConfig = items;
        Await(inventory.LoadDataAsync());
        // The amounts are added to the stock. The player starts with 35 howitzers, 12 shells and
        // no mortar, so against Sarvo the first row is covered and the other two are short.
        inventory.ChangeQuantityItemPlayerData(Cat::Weapon, kHowitzer, 35);
        inventory.ChangeQuantityItemPlayerData(Cat::Bullet, kShell, 12);

        Eng::GameObject* canvas = Eng::CreateUIObject("Canvas");
        canvas->AddComponent<Eng::Canvas>();
        root = Eng::CreateUIObject("Ready", &canvas->transform());
        // Kept inactive until the scope has its pointers and the screen its views; activating it
        // earlier would run Configure on null pointers.
        root->SetActive(false);
        screen = root->AddComponent<MapBattleRequireItemScreen>();
        screen->viewCanvasGroup = root->AddComponent<Eng::CanvasGroup>();
        Eng::GameObject* content = Eng::CreateUIObject("Content", &root->transform());
        screen->contentItemRequire = &content->transform();
        Eng::GameObject* row = Eng::CreateUIObject("Row", &content->transform());
        auto* view = row->AddComponent<ItemRequireView>();
        view->txtAmountPerAmountRequire = Eng::CreateUIObject("Amount", &row->transform())->AddComponent<Eng::Text>();
        view->notEnoughItemObject = Eng::CreateUIObject("Short", &row->transform());
        // Just one row is supplied. It is the template from which the screen clones the others
        // when a battle needs more.
        screen->itemRequireViews = {view};
        auto* scope = root->AddComponent<ReadyScope>();
        scope->battles = &battles;
        scope->items = items.get();
        scope->inventory = &inventory;
        scope->purchases = &purchases;
        scope->autoInjectGameObjects.emplace_back(root);
        root->SetActive(true);
        Frame();
        // Current is static and points to a member of this fixture, so TearDown clears it before
        // the overlay is destroyed.
        ILoadingOverlay::Current = &overlay;
    }
    void TearDown() override {
        ILoadingOverlay::Current = nullptr;
        PersistenceTest::TearDown();
    }

    // Each row: "-" when inactive, else its amount text, with "!" when its shortfall mark shows.
    std::string Rows() const {
        // For Sarvo at the starting stock this gives "2/2 12/20! 0/1!", so a whole screen can be
        // compared as one string.
        std::string text;
        for (const auto& row : screen->itemRequireViews) {
            text += text.empty() ? "" : " ";
            if (!row->gameObject().activeSelf()) {
                text += "-";
                continue;
            }
            text += row->txtAmountPerAmountRequire->text() + (row->notEnoughItemObject->activeSelf() ? "!" : "");
        }
        return text;
    }

    std::shared_ptr<InventoryItemDataConfig> items;
    MapBattleDataConfig battles;
    InventoryItemDataHolder inventory;
    HeldPurchases purchases;
    RecordingOverlay overlay;
    Eng::GameObject* root = nullptr;
    MapBattleRequireItemScreen* screen = nullptr;
};

TEST_F(ReadyScreenTest, RowsFollowTheRequirementsAndAreReusedNeverRemoved) {
    struct Case {
        IDMapBattle battle;
        const char* rows;
        bool accepted;
    };
    const Case cases[] = {
        {IDMapBattle::Sarvo, "2/2 12/20! 0/1!", false}, // 35 owned of 2 reads 2/2; the template row is cloned twice
        {IDMapBattle::Orlin, "2/2 12/20! -", false},     // the surplus row is hidden, not removed
        {IDMapBattle::Tessan, "- - -", true},            // nothing required: even the template row hides
        {IDMapBattle::Sarvo, "2/2 12/20! 0/1!", false},  // and the rows come back
    };
    // The order of the cases matters: three rows, then two, then none, then three again on the
    // same screen, so each step starts from the rows the last one left.
    for (const Case& c : cases) {
        screen->SetData(c.battle);
        EXPECT_EQ(Rows(), c.rows) << EnumName(c.battle);
        EXPECT_EQ(screen->_isAcceptToBattle, c.accepted) << EnumName(c.battle);
    }
    // Still three after going back to Sarvo: hidden rows were used again and no further clones
    // were added.
    ASSERT_EQ(screen->itemRequireViews.size(), 3u);
    for (const auto& row : screen->itemRequireViews)
        EXPECT_EQ(row->_gamePurchaseProcessor, &purchases) << "a cloned row can still buy";
}

TEST_F(ReadyScreenTest, ATopUpRefillsTheScreenAndALateOutcomeAfterThePopDoesNothing) {
    screen->SetData(IDMapBattle::Orlin);
    ItemRequireView* shells = screen->itemRequireViews[1].get();
    // Two purchases are opened on the same row. The first is settled while the screen lives, the
    // second is held until it has been destroyed.
    shells->OnConfirmPurchase(1, "Bullet_105mm");
    shells->OnConfirmPurchase(1, "Bullet_105mm");
    ASSERT_EQ(purchases.calls.size(), 2u);
    EXPECT_EQ(purchases.calls[0].item, IDInventoryItem::Bullet_105mm);

    // The processor delivers the pack, then reports.
    auto bought = inventory.GetItemData(Cat::Bullet, kShell);
    // The stock goes from 12 to 22 before the success is reported, because the screen reads the
    // inventory again when it refills. The row shows 20/20, as the owned part is capped at the
    // need.
    inventory.ChangeQuantityItemPlayerData(Cat::Bullet, kShell, 10);
    purchases.calls[0].onSuccess(bought);
    EXPECT_EQ(Rows(), "2/2 20/20");
    // SetData is not called again, so the callback itself must renew this flag. Orlin's other
    // need, two howitzers, was covered from the start.
    EXPECT_TRUE(screen->_isAcceptToBattle) << "the last short item is covered, so play may load";

    // This destroys the screen and its rows, so the pointer shells must not be used from here on.
    // The callbacks live on in purchases.calls.
    Eng::Destroy(root);
    Frame();
    purchases.calls[1].onSuccess(bought); // the screen is gone: nothing happens
    // A purchase would normally end one way. Both outcomes are called here to show that neither
    // touches the destroyed row.
    purchases.calls[1].onError();
    Frame();
}

TEST_F(ReadyScreenTest, PlayLoadsUnderTheOverlayAndAFailedLoadLiftsItAgain) {
    // An empty scene under the name that Sarvo's entry leads to, so the load can succeed without
    // the real battle.
    Eng::SceneManager::RegisterScene("SarvoBattle", [](Eng::Scene&) {});
    // 12 + 8 shells and one mortar meet Sarvo's needs of 20 and 1 exactly, and the 35 howitzers
    // already cover the 2.
    inventory.ChangeQuantityItemPlayerData(Cat::Bullet, kShell, 8);
    inventory.ChangeQuantityItemPlayerData(Cat::Weapon, kMortar, 1);
    screen->SetData(IDMapBattle::Sarvo);
    ASSERT_TRUE(screen->_isAcceptToBattle);
    screen->OnClickPlay();
    // Showing, loading and hiding are spread over frames, so a few are run before the calls are
    // compared.
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(overlay.calls, (std::vector<std::string>{"show", "hide"}));
    EXPECT_EQ(Eng::SceneManager::GetActiveScene()->name(), "SarvoBattle");
    EXPECT_EQ(inventory.GetQuantityItemPlayerData(Cat::Bullet, kShell), 20) << "nothing is spent here";
}

TEST_F(ReadyScreenTest, ABattleThatNamesNoSceneHidesTheOverlayInsteadOfHanging) {
    // Tessan needs no items, so the play check passes and the click gets as far as the load, where
    // the scene is missing.
    screen->SetData(IDMapBattle::Tessan);
    screen->OnClickPlay();
    for (int i = 0; i < 5; ++i) Frame();
    // The overlay went up before the scene was found to be missing, so it has to come down again;
    // a lone "show" would mean that the player is stuck behind it.
    EXPECT_EQ(overlay.calls, (std::vector<std::string>{"show", "hide"}));
}

} // namespace
