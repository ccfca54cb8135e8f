// The content's dialog, toast, tooltip and row templates: each carries what its service needs,
// and the buy dialog works end to end from its real template.
#include "content/Content.h"
#include "content/language/LanguageContent.h"
#include "content/ui/WidgetContent.h"
#include "src/game_data/report_views/InventoryStatView.h"
#include "src/game_data/report_views/ItemSprites.h"
#include "src/game_data/report_views/NotEnoughCurrencyModal.h"
#include "src/ui/dialogs/PurchaseModalContainer.h"
#include "src/ui/overlays/Toast.h"
#include "src/ui/overlays/Tooltip.h"
#include "tests/support/UiWidgetFixture.h"

#include "engine/assets/Assets.h"
#include "engine/l10n/Localization.h"

#include <string>
#include <vector>

using namespace MorvaGames::Core::UINavigator;

namespace {

// Pins the locale to English, so the tests can compare shown texts with plain strings.
class WidgetContentTest : public UiTesting::UiWidgetTest {
protected:
    // Runs once before the suite's first test; the catalogues it loads are then shared by the
    // tests, which only read them.
    static void SetUpTestSuite() { Content::LoadData(); }
    void SetUp() override {
        UiWidgetTest::SetUp();
        // The reset drops locales left by an earlier test, and the locales must be configured
        // before "en" can be looked up by its index.
        Eng::LocalizationSettings::Reset();
        Content::ConfigureLocales();
        Eng::LocalizationSettings::SelectLocaleAt(Eng::LocalizationSettings::IndexOfLocale("en"));
        Content::RegisterWidgetContent();
    }
    void TearDown() override {
        // The frames come before the reset, so a view still closing finishes with its locales in
        // place.
        Frames(300);  // toasts and fades run out
        Eng::LocalizationSettings::Reset();
    }

    // Judges a transition by its end state without running it. A null one fails, and so does a
    // zero x or y scale or a zero alpha, which would leave the view open but unseen.
    static bool Visible(const std::shared_ptr<AnimationTransition>& t) {
        return t && t->scaleAfter.x > 0 && t->scaleAfter.y > 0 && t->alphaAfter > 0;
    }
};

TEST_F(WidgetContentTest, EveryViewTemplateHasItsViewAGroupAndTransitionsThatEndVisible) {
    struct Case {
        const char* key;
        // A lambda without captures converts to this plain function pointer, so each row names its
        // own view type while one loop checks them all.
        bool (*hasView)(Eng::GameObject&);
    };
    const Case cases[] = {
        {Content::kPurchaseModalKey, [](Eng::GameObject& g) { return g.GetComponent<PurchaseModal>() != nullptr; }},
        {Content::kNotEnoughCurrencyKey, [](Eng::GameObject& g) { return g.GetComponent<NotEnoughCurrencyModal>() != nullptr; }},
        {Content::kToastDefaultKey, [](Eng::GameObject& g) { return g.GetComponent<Toast>() != nullptr; }},
        {Content::kToastRedKey, [](Eng::GameObject& g) { return g.GetComponent<Toast>() != nullptr; }},
        {Content::kTooltipKey, [](Eng::GameObject& g) { return g.GetComponent<Tooltip>() != nullptr; }},
    };
    for (const auto& c : cases) {
        Eng::GameObject* t = Eng::Assets::GetTemplate(c.key);
        ASSERT_NE(t, nullptr) << c.key;
        EXPECT_TRUE(c.hasView(*t)) << c.key;
        EXPECT_NE(t->GetComponent<Eng::CanvasGroup>(), nullptr) << c.key;
        EXPECT_NE(t->transformAs<Eng::RectTransform>(), nullptr) << c.key;
        EXPECT_TRUE(t->activeSelf()) << c.key;
        auto* view = t->GetComponent<EView>();
        EXPECT_TRUE(Visible(view->animationTransition.ShowAnimation)) << c.key;
        // A hide transition only has to exist; its end state is not checked.
        EXPECT_TRUE(view->animationTransition.HideAnimation) << c.key;
    }
    auto* dialog = Eng::Assets::GetTemplate(Content::kPurchaseModalKey)->GetComponent<PurchaseModal>();
    ASSERT_TRUE(dialog->buyCountPack);
    EXPECT_EQ(dialog->buyCountPack->minValue, 1) << "a buy of 0 packs is never offered";
}

TEST_F(WidgetContentTest, EveryReportPictureKeyHasASpriteAndTheRowShowsIt) {
    const auto& config = *Content::Catalogues().battleReportSpriteConfig;
    // Walks the whole catalogue, so an entry without a sprite fails here with its key in the
    // message.
    for (const auto& e : config.dataAlly) EXPECT_NE(ItemSprites::Get(e.sprite), nullptr) << e.sprite;
    for (const auto& e : config.dataEnemy) EXPECT_NE(ItemSprites::Get(e.sprite), nullptr) << e.sprite;

    auto* row = Eng::Instantiate(*Eng::Assets::GetTemplate(Content::kInventoryStatRowKey), canvas)
                    ->GetComponent<InventoryStatView>();
    row->Setup(IDEnemyInventoryItem::RPD, 4);
    EXPECT_EQ(row->imgIcon->sprite(), ItemSprites::Get("report_enemy_rpd"));
    EXPECT_EQ(row->txtName->text(), "Belt-fed machine gun");
    EXPECT_EQ(row->txtAmount->text(), "x4");
}

TEST_F(WidgetContentTest, TheBuyDialogOpensOverItsShadeAndConfirmsTheCountedPacks) {
    Eng::GameObject* go = Panel("purchase", {960, 540}, {1920, 1080});
    // The container is added while its object is inactive, so the shade template is already in
    // modalBlockOverlayOverride when the object turns active.
    go->SetActive(false);
    go->AddComponent<PurchaseModalContainer>()->modalBlockOverlayOverride = Eng::Assets::GetTemplate(Content::kPurchaseShadeKey);
    go->SetActive(true);

    std::vector<int32_t> bought;
    // Of these arguments 5 comes back as "x5", 40 as the cost and "105 mm shell" as the
    // description; "Buy packs" and "Buy" are not passed in.
    PurchaseModalContainer::Show(Content::kPurchaseModalKey, "70", "", nullptr, 5, 40, "", "105 mm shell", nullptr,
                                 [&bought](int32_t packs, std::string) { bought.push_back(packs); }, "", 100);
    Frames(30);
    // Show's result is not used, so the dialog is looked up among the container's direct children.
    PurchaseModal* dialog = nullptr;
    for (auto* child : go->transform().children())
        if (auto* m = child->gameObject().GetComponent<PurchaseModal>()) dialog = m;
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->txtAmountItem->text(), "x5");
    EXPECT_EQ(dialog->txtCost->text(), "40 ");
    EXPECT_EQ(dialog->titleTxt->text(), "Buy packs");
    EXPECT_EQ(dialog->confirmTxt->text(), "Buy");
    EXPECT_EQ(dialog->descriptionTxt->text(), "105 mm shell");
    EXPECT_FLOAT_EQ(PurchaseModalContainer::modalBlockOverlay()->alpha(), 1.0f);

    // One press on add takes the count from 1 to 2, so confirming reports 2. Comparing the whole
    // list also shows that the callback ran just once.
    Tap(dialog->buyCountPack->addButton->gameObject());
    Tap(dialog->confirmBtn->gameObject());
    EXPECT_EQ(bought, (std::vector<int32_t>{2}));
    Frames(30);
    EXPECT_FALSE(PurchaseModalContainer::modalBlockOverlay()->gameObject().activeSelf());
}

} // namespace

#include "content/ui/DialogContent.h"
#include "src/ui/overlays/ApplicationMonitor.h"
#include "src/ui/overlays/MonoToast.h"

namespace {

// A later sibling on a canvas is drawn over an earlier one, so the buy dialog at index 2 lies
// under the alerts at 3 and the toast at 4.
TEST_F(WidgetContentTest, ASceneCanvasGetsTheContainersWithTheBuyDialogBelowTheAlerts) {
    Content::RegisterDialogContent();
    Content::AddViewContainers(*canvas);
    Content::AddWidgetContainers(*canvas);
    std::vector<std::string> order;
    for (auto* child : canvas->children()) order.push_back(child->gameObject().name());
    EXPECT_EQ(order, (std::vector<std::string>{"ScreenContainer", "ModalContainer", "PurchaseModalContainer",
                                               "AlertContainer", "MonoToast", "TooltipContainer",
                                               "ApplicationMonitor"}));
    EXPECT_EQ(&MonoToast::Container()->gameObject(), &canvas->GetChild(4)->gameObject());
    // The shade exists as soon as the containers do, but stays off until a dialog opens.
    ASSERT_NE(PurchaseModalContainer::modalBlockOverlay(), nullptr);
    EXPECT_FALSE(PurchaseModalContainer::modalBlockOverlay()->gameObject().activeSelf());

    MonoToast::ShowToast(Content::kToastRedKey, "You don't have enough items", 2).Forget();
    Frames(20);
    ASSERT_NE(MonoToast::CurrentToast(), nullptr);
    EXPECT_FLOAT_EQ(MonoToast::CurrentToast()->viewCG->alpha(), 1.0f);
    ApplicationMonitor::Processing(true, "Saving").Forget();
    Frames(20);
    EXPECT_TRUE(canvas->GetChild(6)->GetChild(0)->gameObject().activeSelf());
}

} // namespace

namespace {

// Each model holds the amount first, then the item. The first row's name and the second row's
// amount together tie both rows to their entries: the howitzer on top, the 12 infantry below.
TEST_F(WidgetContentTest, AReportListStacksItsRowsTopDownInListOrder) {
    BattleReportListView* list = Content::AddBattleReportList(*canvas, "EnemyLosses", {0, 0}, {480, 400});
    list->Setup(std::vector<BattleReportDataEnemyModel>{{3, IDEnemyInventoryItem::Howitzer_105mm},
                                                        {12, IDEnemyInventoryItem::Soldier_Infantry}});
    Frame();
    ASSERT_EQ(list->content->childCount(), 2);
    auto* first = list->content->GetChild(0)->gameObject().GetComponent<InventoryStatView>();
    auto* second = list->content->GetChild(1)->gameObject().GetComponent<InventoryStatView>();
    EXPECT_EQ(first->txtName->text(), "105 mm howitzer");
    EXPECT_EQ(second->txtAmount->text(), "x12");
    // With y growing upwards, first minus second is positive only when the first row is the higher
    // one; the two must lie 80 units apart.
    EXPECT_FLOAT_EQ(first->transform().position().y - second->transform().position().y, 72 + 8);
}

} // namespace
