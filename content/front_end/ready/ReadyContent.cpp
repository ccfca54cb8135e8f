/*
 * Builds the screen shown before a battle, which lists the required items and offers a Play
 * button, and registers it under its key. BuildReadyScreen lays out the screen and calls BuildRow
 * once; that row goes into the grid, into the screen's list of row views and into the scope's
 * injectable components. The screen component reaches the title, grid, buttons and row through the
 * pointers stored here.
 */
#include "content/front_end/ready/ReadyContent.h"

#include "content/Content.h"
#include "content/front_end/FrontLook.h"
#include "content/front_end/inventory/InventoryContent.h"
#include "content/ui/UiLook.h"
#include "content/ui/CurrencyContent.h"

#include "src/core/language/LocalizeStrEvent.h"
#include "src/front_end/map_battle/MapBattleRequireItemScreen.h"
#include "src/game_data/report_views/ItemSprites.h"
#include "src/game_data/startup/CommonScope.h"

#include "engine/assets/Assets.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/GridLayoutGroup.h"

namespace Content {

namespace {
using FrontLook::Stretch;
using FrontLook::Fill;
using FrontLook::Localise;
using namespace UiLook;
using namespace Velk21::MapBattle;

// The width is filled exactly by two columns: 2 * 564 + 12 between them + 2 * 30 padding = 1200.
constexpr Eng::Vec2 kListSize{1200, 720};
constexpr Eng::Vec2 kListAt{0, 0};
// Two columns of rows: the longest requirement list (a dozen items) fits without scrolling.
constexpr Eng::Vec2 kRowSize{564, 96};
// Twelve items make six rows, which need 6 * 96 + 5 * 12 + 2 * 24 = 684 of the 720 available. A
// seventh row would need 792.
constexpr float kRowSpacing = 12;
// The amount reads green when the battle's need is met and red when it is not.
constexpr Eng::Color kEnough = Eng::Color::Hex(0x7FBF5A);

// The row template: the item's picture and name, owned/required, the shortfall mark and a "+"
// that tells the row buys more.
ItemRequireView* BuildRow(Eng::Transform& parent) {
    Eng::GameObject* row = Element("RequireItem", parent, kRowSize);
    Fill(*row, kPanel);
    auto* view = row->AddComponent<ItemRequireView>();
    // The button is on the row itself, so the entire row is the tap area, not just the "+".
    view->btnItem = row->AddComponent<Eng::Button>();
    view->battleReportSpriteConfig = Catalogues().battleReportSpriteConfig;
    view->amountFormat = "{0}/{1}";
    view->colorAccepted = kEnough;
    view->colorNotAccepted = kDanger;

    // From left to right the row holds the picture at -270 to -190, the name at -172 to 80, the
    // amount at 86 to 206 and the "+" at 218 to 274, inside a half width of 282. Widening one part
    // means moving its neighbours.
    Eng::GameObject* iconBack = Element("IconBack", row->transform(), {80, 80}, {-230, 0});
    Fill(*iconBack, kPanelDark);
    Eng::GameObject* icon = Element("Icon", iconBack->transform(), {68, 68});
    view->imgIcon = Fill(*icon, Eng::Color::white());
    view->imgIcon->SetPreserveAspect(true);
    view->imgIcon->SetRaycastTarget(false);

    // Long names take two lines.
    view->txtName = Label("Name", row->transform(), {252, 88}, {-46, 0}, "", 22, kText);
    view->txtName->SetAlignment(Eng::TextAnchor::MiddleLeft);
    view->txtName->SetWrap(true);
    view->txtAmountPerAmountRequire = Label("Amount", row->transform(), {120, 60}, {146, 0}, "", 30, kEnough, true);
    view->txtAmountPerAmountRequire->SetAlignment(Eng::TextAnchor::MiddleRight);

    // The shortfall mark sits on the picture's corner, as a badge.
    Eng::GameObject* mark = Element("NotEnough", iconBack->transform(), {36, 36}, {34, 34});
    Fill(*mark, kDanger, Disc());
    Label("Sign", mark->transform(), {36, 36}, {0, 0}, "!", 24, kText, true);
    view->notEnoughItemObject = mark;

    Eng::GameObject* plus = Element("TopUp", row->transform(), {56, 56}, {246, 0});
    Fill(*plus, kAccent, Disc());
    Label("Plus", plus->transform(), {56, 56}, {0, 2}, "+", kTitleSize, kTextDark, true);
    // Only the row's own background keeps receiving raycasts, so a tap on the picture, text or "+"
    // lands on the row's button. The row is recognised by its name, so the string must match the
    // one given to Element above, and the loop must run after the last child is added.
    for (Eng::Graphic* g : row->GetComponentsInChildren<Eng::Graphic>())
        if (g->gameObject().name() != "RequireItem") g->SetRaycastTarget(false);
    return view;
}

void BuildReadyScreen(Eng::GameObject& root) {
    // Runs before BuildRow takes battleReportSpriteConfig from the catalogues; keep that order.
    UseItemPicturesForReports();
    Stretch(root);
    Fill(root, kBackground);
    root.AddComponent<Eng::CanvasGroup>();
    auto* scope = root.AddComponent<CommonScope>();
    auto* screen = root.AddComponent<MapBattleRequireItemScreen>();

    // Stretching replaces the 1920 by 1080 size with the parent's.
    Eng::GameObject* content = Element("Content", root.transform(), {1920, 1080});
    Stretch(*content);
    // This group covers the title, list, hint and Play button. The back button and currency
    // counters are children of the root, so changing this group's alpha or interactivity does not
    // affect them.
    screen->viewCanvasGroup = content->AddComponent<Eng::CanvasGroup>();

    Eng::Text* backLabel = nullptr;
    screen->btnsBack.emplace_back(TextButton("Back", root.transform(), {96, 80}, {-880, 456}, "<", kMuted, kText, &backLabel));
    screen->titleTxt = Label("Title", content->transform(), {1200, 72}, {0, 452}, "", 48, kAccent, true);
    Eng::Text* heading = Label("Heading", content->transform(), {1200, 44}, {0, 388}, "", kBodySize, kTextDim);
    Localise(*heading, "common_table", "ready_required_items_str");

    Eng::GameObject* list = Element("Requirements", content->transform(), kListSize, kListAt);
    Fill(*list, kPanelDark);
    Eng::GameObject* rows = Element("Rows", list->transform(), kListSize);
    Stretch(*rows);
    // The grid sets the place and size of each child, so a row added under contentItemRequire
    // needs no position of its own.
    auto* layout = rows->AddComponent<Eng::GridLayoutGroup>();
    layout->cellSize = kRowSize;
    layout->spacing = {kRowSpacing, kRowSpacing};
    layout->constraint = Eng::GridLayoutGroup::Constraint::FixedColumnCount;
    layout->constraintCount = 2;
    layout->padding = Eng::RectOffset{30, 30, 24, 24};
    layout->childAlignment = Eng::TextAnchor::UpperCenter;
    screen->contentItemRequire = &rows->transform();
    ItemRequireView* row = BuildRow(rows->transform());
    screen->itemRequireViews.emplace_back(row);

    Eng::Text* hint = Label("Hint", content->transform(), {1200, 40}, {0, -392}, "", 24, kTextDim);
    Localise(*hint, "common_table", "ready_tap_to_buy_str");
    Eng::Text* playLabel = nullptr;
    // The button is made with empty text; the label pointer it hands back is what lets Localise
    // supply the wording.
    screen->btnPlay = TextButton("Play", content->transform(), {400, 96}, {0, -468}, "", kAccent, kTextDark, &playLabel);
    Localise(*playLabel, "common_table", "play_str");

    // Both the screen and its row are listed, since the scope is given components one by one and
    // not a whole hierarchy.
    scope->_injectableComponents = {Eng::Ref<Eng::Component>(screen), Eng::Ref<Eng::Component>(row)};
    AddCurrencyCounters(root.transform(), kCountersTopRight);
}
} // namespace

void RegisterReadyContent() {
    Eng::Assets::RegisterTemplateWith<Eng::RectTransform>(kReadyToBattleScreenKey, &BuildReadyScreen);
}

} // namespace Content
