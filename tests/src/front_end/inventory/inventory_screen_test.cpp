// The inventory screen from its content template on the real holders and purchase processor:
// the grid's rows from the catalogue and the holder, the detail panel and its related item,
// buying packs, a refused buy, and a purchase that ends after the screen has gone.
#include "tests/support/EconomyFixture.h"

#include "content/Content.h"
#include "content/front_end/inventory/InventoryContent.h"
#include "content/language/LanguageContent.h"
#include "content/ui/DialogContent.h"
#include "content/ui/RewardContent.h"
#include "content/ui/UiLook.h"
#include "content/ui/WidgetContent.h"
#include "src/front_end/inventory/InventoryScreen.h"
#include "src/game_data/economy/reward/SystemReward.h"
#include "src/game_data/report_views/NotEnoughCurrencyModal.h"
#include "src/ui/dialogs/PurchaseModal.h"
#include "src/ui/screens/ScreenContainer.h"

#include "engine/assets/Assets.h"
#include "engine/backend/sdl/SdlOffscreen.h"
#include "engine/backend/sdl/SdlSurface.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/l10n/Localization.h"
#include "engine/tasks/Scheduler.h"
#include "engine/input/Screen.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace EconomyTesting;
using namespace Velk21::Inventory;
namespace UI = MorvaGames::Core::UINavigator;
using UI::PurchaseModal;

namespace {

constexpr IDInventoryItem kMortar = IDInventoryItem::Mortar_60mm;
constexpr IDInventoryItem kMortarShell = IDInventoryItem::Bullet_Mortar_60mm;
constexpr IDInventoryItem kRocket = IDInventoryItem::Bullet_Mortar_120mm;

// The game's purchase processor behind the interface the panel asks for; with `hold` on, the
// purchase starts only when the test releases it.
class Purchases : public IGamePurchaseProcessor {
public:
    GamePurchaseProcessor* processor = nullptr;
    bool hold = false;
    std::vector<std::function<void()>> held;
    void BuyItemAsync(IDCategoryInventoryItem category, IDInventoryItem id, int32_t packs, SuccessCallback onSuccess,
                      ErrorCallback onError) override {
        auto run = [this, category, id, packs, onSuccess, onError] {
            processor->BuyItemAsync(category, id, packs, onSuccess, onError);
        };
        if (hold) held.push_back(run);
        else run();
    }
};

class InventoryScreenTest : public EconomyTest {
protected:
    static void SetUpTestSuite() { Content::LoadData(); }

    void SetUp() override {
        EconomyTest::SetUp();
        Eng::LocalizationSettings::Reset();
        Content::ConfigureLocales();
        Eng::LocalizationSettings::SelectLocaleAt(Eng::LocalizationSettings::IndexOfLocale("en"));
        items->data[0].relatedItem = {Cat::Bullet, kShell}; // the howitzer fires the shell
        Content::RegisterDialogContent();
        Content::RegisterWidgetContent();
        Content::RegisterRewardContent();
        Content::RegisterInventoryContent();
        Eng::GameObject* go = Eng::CreateUIObject("Canvas");
        go->AddComponent<Eng::Canvas>();
        canvas = &go->transform();
        Content::AddViewContainers(*canvas);
        Content::AddWidgetContainers(*canvas);
        purchases.processor = root->gamePurchaseProcessor.get();
        // The home scene's reward listener shows the purchase's popup.
        root->Container()->Inject(static_cast<Eng::Component&>(*Eng::GameObject::Create("Rewards")->AddComponent<SystemReward>()));
    }
    void TearDown() override {
        Eng::LocalizationSettings::Reset();
        EconomyTest::TearDown();
    }

    // The screen template on the test's catalogue; `perRow` fixes the cells per row (0: as many
    // as fit).
    void Configure(int perRow, std::shared_ptr<InventoryItemDataConfig> catalogue = nullptr) {
        if (!catalogue) catalogue = items;
        Eng::GameObject* tpl = Eng::Assets::GetTemplate(Content::kInventoryScreenKey);
        ASSERT_NE(tpl, nullptr);
        auto* s = tpl->GetComponent<InventoryScreen>();
        s->inventoryItemDataConfig = catalogue;
        s->inventoryListAdapter->Params.cellsPerRow = perRow;
        s->inventoryListAdapter->inventoryItemDataConfig = catalogue.get();
    }
    // Pushes the screen (on the test's catalogue unless given) and lets it fill.
    void Open(int perRow = 4, std::shared_ptr<InventoryItemDataConfig> catalogue = nullptr) {
        Configure(perRow, catalogue);
        UI::ScreenContainer::Push(Content::kInventoryScreenKey).Forget();
        Frames(3);
        screen = Eng::FindAnyObjectByType<InventoryScreen>();
        ASSERT_NE(screen, nullptr);
        panel = screen->detailInventoryItemPanel.get();
        panel->_gamePurchaseProcessor = &purchases; // the root scope of this build has none to give
    }

    // Each row in use: "[name]" for a header row, else its cells ("id:quantity", "_" a filler).
    std::string Rows() const {
        std::string out;
        const InventoryListAdapter& grid = *screen->inventoryListAdapter;
        for (int r = 0; r < grid.RowCount(); ++r) {
            const MyCellGroupViewsHolder& row = grid.rows()[static_cast<size_t>(r)];
            out += out.empty() ? "" : " | ";
            if (row._HeaderPanel && row._HeaderPanel->gameObject().activeSelf()) {
                out += "[" + row._HeaderText->text() + "]";
                continue;
            }
            std::string cells;
            for (const auto& cell : row.cells) {
                if (!cell.root->activeSelf()) continue;
                cells += cells.empty() ? "" : " ";
                const InventoryItemView* view = cell._InventoryItemView.get();
                cells += view->gameObject().activeSelf()
                             ? std::to_string(view->dataItem->SubCategoryId) + ":" + view->txtAmount->text()
                             : "_";
            }
            out += cells;
        }
        return out;
    }
    InventoryItemView* Cell(IDInventoryItem id) const {
        for (const auto& row : screen->inventoryListAdapter->rows())
            for (const auto& cell : row.cells)
                if (cell._InventoryItemView && cell._InventoryItemView->gameObject().activeInHierarchy() &&
                    cell._InventoryItemView->dataItem->SubCategoryId == EnumToInt(id))
                    return cell._InventoryItemView.get();
        return nullptr;
    }
    // The panel: "hint" before an item, else "<id> x<quantity>" and the related item's id or "-".
    std::string Panel() const {
        if (!panel->view->gameObject().activeSelf()) return panel->txtDescriptionHint->gameObject().activeSelf() ? "hint" : "?";
        std::string out = std::to_string(panel->inventoryStatView->idInventoryItem) + " " +
                          panel->inventoryStatView->txtAmount->text();
        const InventoryStatView& related = *panel->inventoryRelatedStatView;
        return out + " / " + (related.gameObject().activeSelf() ? std::to_string(related.idInventoryItem) : "-");
    }
    PurchaseModal* Dialog() const { return Eng::FindAnyObjectByType<PurchaseModal>(); }
    // Opens the buy dialog, steps it to `packs` and confirms.
    void Buy(int packs) {
        panel->btnBuyMore->onClick.Invoke();
        Frames(30);
        PurchaseModal* dialog = Dialog();
        ASSERT_NE(dialog, nullptr);
        for (int i = 1; i < packs; ++i) dialog->buyCountPack->addButton->onClick.Invoke();
        dialog->confirmBtn->onClick.Invoke();
        Settle();
    }
    // Lets the saves of a purchase finish and the dialogs close.
    void Settle() {
        for (int i = 0; i < 8; ++i) Pump();
        Frames(30);
    }

    Eng::Transform* canvas = nullptr;
    InventoryScreen* screen = nullptr;
    DetailInventoryItemPanel* panel = nullptr;
    Purchases purchases;
};

TEST_F(InventoryScreenTest, TheGridGroupsTheCatalogueByCategoryUnderHeadersAndFillsEachLastRow) {
    struct Case {
        int perRow;
        const char* rows;
    };
    const Case cases[] = {
        {4, "[Weapon] | 1:2 50:3 _ _ | [Bullet] | 70:40 77:3 78:3 _ | [Soldier] | 1000:5 _ _ _"},
        {3, "[Weapon] | 1:2 50:3 _ | [Bullet] | 70:40 77:3 78:3 | [Soldier] | 1000:5 _ _"},
        {2, "[Weapon] | 1:2 50:3 | [Bullet] | 70:40 77:3 | 78:3 _ | [Soldier] | 1000:5 _"},
    };
    // Two weapons, three kinds of ammunition, one soldier, in catalogue order howitzer, shell,
    // soldier, mortar, two mortar shells: the howitzer, the shell and the soldier are held, the
    // others are new to the save and come in at their starting amount.
    for (auto [cat, id] : {std::pair{Cat::Weapon, kMortar}, {Cat::Bullet, kMortarShell}, {Cat::Bullet, kRocket}})
        items->data.push_back(Item(cat, id, 10, 25, 3, ""));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.perRow);
        Open(c.perRow);
        EXPECT_EQ(Rows(), c.rows);
        UI::ScreenContainer::Pop().Forget();
        Frames(30);
    }
    EXPECT_EQ(Owned(Cat::Weapon, kMortar), 3) << "an item missing from the save is added at its start";
    EXPECT_EQ(log.Count(Eng::LogType::Error), 0);
}

TEST_F(InventoryScreenTest, HeaderRowsAreShorterThanItemRowsAndAWiderViewHoldsMoreCellsPerRow) {
    Open(0);
    const InventoryListAdapter& grid = *screen->inventoryListAdapter;
    ASSERT_GE(grid.RowCount(), 2);
    const float header = grid.rows()[0].root->transformAs<Eng::RectTransform>()->rect().height;
    const float items = grid.rows()[1].root->transformAs<Eng::RectTransform>()->rect().height;
    EXPECT_GT(header, 20);
    EXPECT_LT(header, items * 0.5f) << "a header row is as tall as its header, not as a row of cells";
    const int fitted = grid.CellsPerRow();
    EXPECT_GE(fitted, 3);

    // The view narrows (a turned or resized screen): the rows are laid out again for fewer cells.
    auto* view = screen->inventoryListAdapter->viewport.get();
    view->SetSizeDelta({view->sizeDelta().x / 2, view->sizeDelta().y});
    Frames(2);
    EXPECT_LT(grid.CellsPerRow(), fitted);
    EXPECT_EQ(grid._LastKnownNumberOfCellsPerGroup, grid.CellsPerRow());
    EXPECT_EQ(grid.Data.size() % static_cast<size_t>(grid.CellsPerRow()), 0u);
}

TEST_F(InventoryScreenTest, ThePanelOpensOnTheFirstItemAFrameLaterAndFollowsTapsAndTheRelatedItem) {
    Configure(4);
    UI::ScreenContainer::Push(Content::kInventoryScreenKey).Forget();
    for (int i = 0; i < 5 && !screen; ++i) {
        Frame();
        screen = Eng::FindAnyObjectByType<InventoryScreen>();
    }
    ASSERT_NE(screen, nullptr);
    panel = screen->detailInventoryItemPanel.get();
    EXPECT_EQ(Panel(), "hint") << "nothing is shown before the grid is filled";
    EXPECT_EQ(panel->txtDescriptionHint->text(), "Tap an item to see it here.");
    Frames(3);
    EXPECT_EQ(Panel(), "1 x2 / 70") << "the first item, with its ammunition";
    EXPECT_EQ(panel->inventoryRelatedStatView->txtAmount.get(), nullptr) << "the related row shows no amount";

    // The related button shows the ammunition with the quantity held.
    panel->btnRelatedViewItem->onClick.Invoke();
    EXPECT_EQ(Panel(), "70 x40 / -");
    // The shell has no related item: the button does nothing then.
    panel->btnRelatedViewItem->onClick.Invoke();
    EXPECT_EQ(Panel(), "70 x40 / -");

    // A tap on a cell selects its item.
    Cell(kSoldier)->btnItem->onClick.Invoke();
    EXPECT_EQ(Panel(), "1000 x5 / -");
    Cell(kHowitzer)->OnClickItem();
    EXPECT_EQ(Panel(), "1 x2 / 70");
}

TEST_F(InventoryScreenTest, BuyingPacksPaysTheCoinsDeliversThePacksAndUpdatesThePanelAndTheCell) {
    Open();
    Cell(kShell)->OnClickItem();
    const int64_t coins = Coins();
    Buy(2); // two packs of 10 shells at 25 coins each
    EXPECT_EQ(Coins(), coins - 50);
    EXPECT_EQ(Owned(Cat::Bullet, kShell), 60);
    EXPECT_EQ(Panel(), "70 x60 / -");
    EXPECT_EQ(Cell(kShell)->txtAmount->text(), "60") << "the grid shows the holder's record again";
    EXPECT_EQ(Eng::FindAnyObjectByType<NotEnoughCurrencyModal>(), nullptr);
    EXPECT_EQ(log.Count(Eng::LogType::Error), 0);
}

TEST_F(InventoryScreenTest, ARefusedBuyShowsTheNotEnoughCoinsAlertAndChangesNothing) {
    Open();
    Cell(kHowitzer)->OnClickItem();
    Currency().GetItemData(Cat::Currency, kCoin)->Quantity = 299; // one short of a howitzer
    Buy(1);
    EXPECT_EQ(Coins(), 299);
    EXPECT_EQ(Owned(Cat::Weapon, kHowitzer), 2);
    EXPECT_EQ(Panel(), "1 x2 / 70");
    auto* alert = Eng::FindAnyObjectByType<NotEnoughCurrencyModal>();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->positiveTxt->text(), "ok");
    EXPECT_EQ(alert->negativeTxt->text(), "Cancel");
    alert->negativeBtn->onClick.Invoke();
    Frames(30);
    EXPECT_EQ(Eng::FindAnyObjectByType<NotEnoughCurrencyModal>(), nullptr) << "either answer only closes it";
    EXPECT_EQ(Coins(), 299);
    EXPECT_EQ(Panel(), "1 x2 / 70");
}

TEST_F(InventoryScreenTest, APurchaseThatEndsAfterTheScreenHasGoneStillDeliversAndTouchesNoView) {
    Open();
    Cell(kShell)->OnClickItem();
    purchases.hold = true;
    Buy(1);
    ASSERT_EQ(purchases.held.size(), 1u);
    UI::ScreenContainer::Pop().Forget();
    Frames(30);
    ASSERT_EQ(Eng::FindAnyObjectByType<InventoryScreen>(), nullptr);
    for (auto& run : purchases.held) run();
    Settle();
    EXPECT_EQ(Owned(Cat::Bullet, kShell), 50) << "what was paid for is delivered";
    EXPECT_EQ(log.Count(Eng::LogType::Error), 0);

    // A refused one after the screen has gone shows no alert over whatever is there now.
    Open();
    Cell(kHowitzer)->OnClickItem();
    Currency().GetItemData(Cat::Currency, kCoin)->Quantity = 0;
    Buy(1);
    UI::ScreenContainer::Pop().Forget();
    Frames(30);
    for (size_t i = 1; i < purchases.held.size(); ++i) purchases.held[i]();
    Settle();
    EXPECT_EQ(Eng::FindAnyObjectByType<NotEnoughCurrencyModal>(), nullptr);
}

// Drawn by the desktop renderer into an offscreen 1280 x 720 target through the home scene's
// canvas scaling, with the game's own catalogue; the picture stays in the build folder
// (screenshots/) to look at.
TEST_F(InventoryScreenTest, DrawnTheGridShowsHeaderBarsAndCellsBesideThePanel) {
    constexpr int kWidth = 1280, kHeight = 720;
    Eng::Screen::SetSize(kWidth, kHeight);
    auto* scaler = canvas->gameObject().AddComponent<Eng::CanvasScaler>();
    scaler->SetUiScaleMode(Eng::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({1920, 1080});
    scaler->SetMatchWidthOrHeight(1.0f);
    Eng::Sdl::SdlOffscreen target(kWidth, kHeight);
    Eng::RenderModule::Get().SetRenderer(target.renderer());
    Open(0, Content::Catalogues().inventoryItemDataConfig);
    Frames(30);
    const Eng::RasterImage img = target.Capture();
    const auto folder = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "screenshots";
    std::filesystem::create_directories(folder);
    std::string error;
    EXPECT_TRUE(Eng::Sdl::SavePng(img, (folder / "inventory.png").string(), error)) << error;
    // And with the buy dialog open over it.
    panel->btnBuyMore->onClick.Invoke();
    Frames(30);
    EXPECT_NE(Dialog(), nullptr);
    EXPECT_TRUE(Eng::Sdl::SavePng(target.Capture(), (folder / "inventory_buy.png").string(), error)) << error;
    Eng::RenderModule::Get().SetRenderer(nullptr);

    auto near = [&](int x, int y, Eng::Color c) {
        const uint32_t p = img.pixels[static_cast<size_t>(y * img.width + x)];
        const float r = ((p >> 24) & 0xFF) / 255.0f, g = ((p >> 16) & 0xFF) / 255.0f, b = ((p >> 8) & 0xFF) / 255.0f;
        return std::abs(r - c.r) + std::abs(g - c.g) + std::abs(b - c.b) < 0.06f;
    };
    auto count = [&](int x0, int y0, int x1, int y1, Eng::Color c) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += near(x, y, c);
        return n;
    };
    // The grid's left part: a header bar along its top, item cells under it.
    const int gridLeft = 100, gridRight = 700;
    int headerRows = 0;
    for (int y = 0; y < kHeight; ++y)
        headerRows += count(gridLeft, y, gridRight, y + 1, Content::UiLook::kPanelEdge) > (gridRight - gridLeft) * 3 / 4;
    EXPECT_GT(headerRows, 60) << "three header bars across the grid";
    EXPECT_LT(headerRows, 150) << "each as tall as a header, not as a row of cells";
    EXPECT_GT(count(gridLeft, 0, gridRight, kHeight, Eng::Color::Hex(0x8AA65C)), 3000) << "the items' pictures in the cells";
    // The panel on the right shows the first item's row, not the hint.
    EXPECT_GT(count(920, 100, 1240, 650, Content::UiLook::kPanel), 50000) << "the panel's field";
    EXPECT_GT(count(920, 100, 1240, 650, Content::UiLook::kAccent), 2000) << "the buy button";
}

} // namespace
