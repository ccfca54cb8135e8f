/*
 * Builds the inventory screen and draws the item pictures it shows. The builder puts a scrolling
 * grid on the left and a detail panel on the right, then ties them together: the list adapter gets
 * the row and cell templates and the panel, and the screen gets the adapter and the same panel.
 * The pictures are polygons and circles chosen from an item's key and category, and are shared
 * through ItemSprites under the item's icon key. The catalogue has to be loaded before the
 * pictures can be drawn, so the drawing step is repeated when the screen is built.
 */
#include "content/front_end/inventory/InventoryContent.h"

#include "content/Content.h"
#include "content/front_end/FrontLook.h"
#include "content/ui/UiLook.h"
#include "content/ui/WidgetContent.h"
#include "content/ui/CurrencyContent.h"

#include "src/core/language/LocalizeStrEvent.h"
#include "src/front_end/inventory/InventoryScreen.h"
#include "src/game_data/report_views/ItemSprites.h"
#include "src/game_data/startup/CommonScope.h"

#include "engine/assets/Assets.h"
#include "engine/core/Instantiate.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <string>
#include <vector>

namespace Content {

namespace {
using FrontLook::Stretch;
using FrontLook::Fill;
using FrontLook::Localise;
using namespace UiLook;
using namespace Velk21::Inventory;

// The grid spans x from -916 to 204 and the panel from 240 to 864, which leaves a gap of 36. Both
// have the same height and centre line, so their top and bottom edges agree.
constexpr Eng::Vec2 kGridSize{1120, 864};
constexpr Eng::Vec2 kGridAt{-356, -64};
constexpr Eng::Vec2 kPanelSize{624, 864};
constexpr Eng::Vec2 kPanelAt{552, -64};
// A row is 1120 - 2 * 16 = 1088 wide. Five cells with four gaps take 5 * 200 + 4 * 16 = 1064, so a
// sixth would not fit.
constexpr Eng::Vec2 kCellSize{200, 216};
constexpr float kCellGap = 16;
constexpr float kHeaderHeight = 56;
constexpr float kGridPadding = 16;

// Plain, case-sensitive substring test: the part may stand anywhere in the key, so short parts can
// match inside longer words and the order of the tests in ItemGlyph matters.
bool Has(const std::string& key, const char* part) { return key.find(part) != std::string::npos; }

// A picture for an item key, drawn by what the item is: guns, mortars, rocket launchers,
// launch tubes and small arms; shells, grenades and charges; soldiers.
Eng::Sprite* ItemGlyph(const std::string& key, IDCategoryInventoryItem category) {
    const Eng::Color c = Eng::Color::Hex(0x8AA65C);
    using P = std::vector<Eng::Vec2>;
    if (category == IDCategoryInventoryItem::Soldier)
        return Eng::Sprite::MakePolygon(key, P{{-0.12f, -0.25f}, {0.12f, -0.25f}, {0.1f, 0.08f}, {0.06f, 0.12f},
                                               {0.06f, 0.25f}, {-0.06f, 0.25f}, {-0.06f, 0.12f}, {-0.1f, 0.08f}}, c);
    // Tested before the category, so grenades and charges get their own shape whether they are
    // listed as ammunition or as something else.
    if (Has(key, "grenade")) return Eng::Sprite::MakeCircle(key, 0.36f, c);
    if (Has(key, "blowup"))
        return Eng::Sprite::MakePolygon(key, P{{-0.22f, -0.16f}, {0.22f, -0.16f}, {0.22f, 0.1f}, {0.04f, 0.1f},
                                               {0.1f, 0.24f}, {0.05f, 0.25f}, {-0.01f, 0.1f}, {-0.22f, 0.1f}}, c);
    // Ammunition is settled before the weapon names below, because a shell's key may carry the
    // name of its weapon: "mortar" gives a finned bomb in this category and a tube in the others.
    if (category == IDCategoryInventoryItem::Bullet) {
        if (Has(key, "mortar")) // a finned bomb
            return Eng::Sprite::MakePolygon(key, P{{-0.1f, -0.25f}, {0.1f, -0.25f}, {0.05f, -0.12f}, {0.08f, 0.1f},
                                                   {0, 0.25f}, {-0.08f, 0.1f}, {-0.05f, -0.12f}}, c);
        // The width is measured from the middle, so a small-arms round is 0.12 wide and a larger
        // shell 0.2.
        const float w = Has(key, "9mm") || Has(key, "7d62") ? 0.06f : 0.1f; // small-arms rounds are slimmer
        return Eng::Sprite::MakePolygon(key, P{{-w, -0.25f}, {w, -0.25f}, {w, 0.1f}, {0, 0.25f}, {-w, 0.1f}}, c);
    }
    // Has to stay above the rifle test: "mortar_" contains "ar_", so a key beginning that way
    // would be drawn as a rifle if the two were swapped.
    if (Has(key, "mortar")) // a steep tube on a base plate
        return Eng::Sprite::MakePolygon(key, P{{-0.22f, -0.25f}, {0.2f, -0.25f}, {0.2f, -0.2f}, {0.0f, -0.18f},
                                               {0.16f, 0.22f}, {0.08f, 0.25f}, {-0.08f, -0.16f}, {-0.22f, -0.2f}}, c);
    if (Has(key, "rocket")) // a rail rack over a carriage
        return Eng::Sprite::MakePolygon(key, P{{-0.25f, -0.25f}, {0.25f, -0.25f}, {0.25f, -0.08f}, {0.1f, -0.08f},
                                               {0.25f, 0.16f}, {0.18f, 0.22f}, {-0.12f, -0.08f}, {-0.25f, -0.08f}}, c);
    if (Has(key, "bazoka")) // a shoulder tube
        return Eng::Sprite::MakePolygon(key, P{{-0.25f, -0.03f}, {0.25f, -0.03f}, {0.25f, 0.05f}, {-0.25f, 0.05f},
                                               {-0.25f, 0.01f}, {0.02f, 0.01f}, {0.0f, -0.12f}, {-0.05f, -0.12f},
                                               {-0.04f, -0.03f}}, c);
    if (Has(key, "smg") || Has(key, "ar_") || Has(key, "dp28")) // a rifle: stock, body, barrel
        return Eng::Sprite::MakePolygon(key, P{{-0.25f, -0.08f}, {-0.1f, -0.02f}, {0.25f, -0.02f}, {0.25f, 0.02f},
                                               {-0.05f, 0.04f}, {-0.05f, 0.06f}, {-0.25f, 0.03f}}, c);
    // A field gun: carriage, then a barrel raised to the right.
    return Eng::Sprite::MakePolygon(key, P{{-0.25f, -0.2f}, {0.15f, -0.2f}, {0.1f, -0.05f}, {0.25f, 0.15f},
                                           {0.2f, 0.2f}, {0.0f, 0.0f}, {-0.2f, -0.05f}}, c);
}

// The catalogue's item pictures that nothing has registered yet.
void RegisterItemIcons() {
    // Without a catalogue nothing is drawn, and a later call can still do the work. Icons that
    // already have a picture are skipped, which makes repeated calls harmless; when several items
    // share an icon key, the first one's category decides the shape.
    const auto& catalogue = Catalogues().inventoryItemDataConfig;
    if (!catalogue) return;
    for (const auto& e : catalogue->data)
        if (!e.iconItem.empty() && !ItemSprites::Get(e.iconItem)) ItemSprites::Register(e.iconItem, ItemGlyph(e.iconItem, e.idCategory));
}

// A grid row: the category header over the row of cell slots; its height follows what shows.
Eng::GameObject* BuildRow() {
    Eng::GameObject* row = Eng::Assets::CreateTemplateWith<Eng::RectTransform>("inventory_grid_row");
    row->transformAs<Eng::RectTransform>()->SetSizeDelta({kGridSize.x - 2 * kGridPadding, kCellSize.y});
    auto* column = row->AddComponent<Eng::VerticalLayoutGroup>();
    column->spacing = 8;
    column->childControlWidth = true;
    // The column takes its children's heights from their layout, which is why the header below
    // carries a LayoutElement. A full row is 56 for the header, 8 for the spacing and 216 for the
    // cells, 280 in all.
    column->childControlHeight = true;
    column->childForceExpandWidth = true;

    Eng::GameObject* header = Element("HeaderPanel", row->transform(), {kGridSize.x - 2 * kGridPadding, kHeaderHeight});
    header->AddComponent<Eng::LayoutElement>()->preferredHeight = kHeaderHeight;
    Fill(*header, kPanelEdge)->SetRaycastTarget(false);
    Eng::GameObject* fit = Element("HeaderPanelFit", header->transform(), {0, 0});
    Stretch(*fit);
    Eng::Text* text = Label("HeaderText", fit->transform(), {kGridSize.x - 80, kHeaderHeight}, {0, 0}, "", kBodySize, kAccent, true);
    text->SetAlignment(Eng::TextAnchor::MiddleLeft);
    // Shows the header's text literally, so characters that look like markup are not interpreted.
    text->SetRichText(false);

    Eng::GameObject* cells = Element("Cells", row->transform(), {kGridSize.x - 2 * kGridPadding, kCellSize.y});
    auto* line = cells->AddComponent<Eng::HorizontalLayoutGroup>();
    line->spacing = kCellGap;
    line->childAlignment = Eng::TextAnchor::UpperLeft;
    return row;
}

// A grid cell: the item's picture and the quantity owned; a tap selects it.
Eng::GameObject* BuildCell() {
    Eng::GameObject* cell = Eng::Assets::CreateTemplateWith<Eng::RectTransform>("inventory_grid_cell");
    cell->transformAs<Eng::RectTransform>()->SetSizeDelta(kCellSize);
    // The row's layout group reads the cell's size from here. Picture, texts and button go on the
    // child "Item", which keeps the slot's size apart from what is shown in it.
    auto* layout = cell->AddComponent<Eng::LayoutElement>();
    layout->preferredWidth = kCellSize.x;
    layout->preferredHeight = kCellSize.y;
    Eng::GameObject* item = Element("Item", cell->transform(), kCellSize);
    Stretch(*item);
    Fill(*item, kPanel);
    auto* view = item->AddComponent<InventoryItemView>();
    view->btnItem = item->AddComponent<Eng::Button>();
    Eng::GameObject* icon = Element("Icon", item->transform(), {96, 96}, {0, 48});
    view->imgItem = icon->AddComponent<Eng::Image>();
    view->imgItem->SetPreserveAspect(true);
    // The picture and both labels ignore taps, so that a tap on them reaches the button on "Item"
    // behind.
    view->imgItem->SetRaycastTarget(false);
    // Many pictures look alike: the cell names its item too, on up to three lines.
    view->txtNameItem = Label("Name", item->transform(), {188, 60}, {0, -32}, "", 17, kTextDim);
    view->txtNameItem->SetRaycastTarget(false);
    view->txtAmount = Label("Amount", item->transform(), {180, 40}, {0, -84}, "", kBodySize, kText, true);
    view->txtAmount->SetRaycastTarget(false);
    view->inventoryItemDataConfig = Catalogues().inventoryItemDataConfig.get();
    return cell;
}

// An item row of the panel, from the shared stat row template, `width` wide.
InventoryStatView* StatRow(Eng::Transform& parent, const std::string& name, Eng::Vec2 at, float width) {
    // The stat row template has to be registered before this runs, as it is dereferenced at once.
    // The copy is renamed, because two rows of the panel come from the same template.
    Eng::GameObject* row = Eng::Instantiate(*Eng::Assets::GetTemplate(kInventoryStatRowKey), &parent);
    row->SetName(name);
    auto* rect = row->transformAs<Eng::RectTransform>();
    rect->SetSizeDelta({width, 72});
    rect->SetAnchoredPosition(at);
    return row->GetComponent<InventoryStatView>();
}

// Builds the panel in two layers: the hint sits directly on the panel, while both item rows and
// the buy button sit under "View", whose canvas group can fade or block them together without
// touching the hint.
DetailInventoryItemPanel* BuildPanel(Eng::GameObject& root) {
    Eng::GameObject* panelObj = Element("DetailPanel", root.transform(), kPanelSize, kPanelAt);
    Fill(*panelObj, kPanel, Panel(kPanelSize, 16));
    auto* panel = panelObj->AddComponent<DetailInventoryItemPanel>();
    panel->txtDescriptionHint = Label("Hint", panelObj->transform(), {520, 160}, {0, 0}, "", kBodySize, kTextDim);
    Localise(*panel->txtDescriptionHint, "inventory_table", "inventory_hint_str");

    Eng::GameObject* view = Element("View", panelObj->transform(), kPanelSize);
    Stretch(*view);
    panel->view = view->AddComponent<Eng::CanvasGroup>();
    panel->inventoryStatView = StatRow(view->transform(), "Item", {0, 320}, 560);

    // The related row is narrower to make room for its button. It spans x from -280 to 168 and the
    // button from 180 to 284, so its left edge lines up with the 560 wide item row above.
    InventoryStatView* related = StatRow(view->transform(), "Related", {-56, 96}, 448);
    // Its amount would always read 0: the related row shows the picture and the name only.
    if (related->txtAmount) related->txtAmount->gameObject().SetActive(false);
    related->txtAmount = nullptr;
    Eng::Text* caption = Label("Caption", related->transform(), {448, 40}, {0, 64}, "", kBodySize, kTextDim);
    caption->SetAlignment(Eng::TextAnchor::MiddleLeft);
    Localise(*caption, "inventory_table", "inventory_related_str");
    // TextButton returns its caption through the last argument. The variable is used for both
    // buttons, so each caption must be localised before the next button is made.
    Eng::Text* label = nullptr;
    panel->btnRelatedViewItem = TextButton("ViewRelated", related->transform(), {104, 72}, {288, 0}, "", kButton, kText, &label);
    Localise(*label, "inventory_table", "inventory_view_related_str");
    panel->inventoryRelatedStatView = related;

    panel->btnBuyMore = TextButton("BuyMore", view->transform(), {320, 88}, {0, -352}, "", kAccent, kTextDark, &label);
    Localise(*label, "common_table", "buy_str");
    return panel;
}

void BuildInventoryScreen(Eng::GameObject& root) {
    // Repeated here because the call at registration does nothing when the catalogue is not loaded
    // yet.
    RegisterItemIcons();
    Stretch(root);
    root.AddComponent<Eng::Image>()->SetColor(kBackground); // square to the screen's edges
    root.AddComponent<Eng::CanvasGroup>();
    auto* scope = root.AddComponent<CommonScope>();
    auto* screen = root.AddComponent<InventoryScreen>();
    screen->inventoryItemDataConfig = Catalogues().inventoryItemDataConfig;
    Eng::Text* label = nullptr;
    screen->btnsBack.emplace_back(TextButton("Back", root.transform(), {96, 80}, {-880, 456}, "<", kMuted, kText, &label));
    Eng::Text* title = Label("Title", root.transform(), {600, 80}, {-480, 456}, "", kTitleSize, kAccent, true);
    title->SetAlignment(Eng::TextAnchor::MiddleLeft);
    Localise(*title, "common_table", "inventory_str");

    Eng::GameObject* gridObj = Element("Grid", root.transform(), kGridSize, kGridAt);
    Fill(*gridObj, kPanelDark, Panel(kGridSize, 16));
    // Clips the rows to the grid's rectangle, as the content grows taller than it when there are
    // many.
    gridObj->AddComponent<Eng::RectMask2D>();
    auto* scroll = gridObj->AddComponent<Eng::ScrollRect>();
    auto* content = Eng::CreateUIObject("Content", &gridObj->transform())->transformAs<Eng::RectTransform>();
    scroll->SetContent(content);
    // Height starts at 0 and is left to the size fitter below, which follows the preferred height
    // of the rows. The width is fixed to the grid's.
    content->SetSizeDelta({kGridSize.x, 0});
    auto* rows = content->gameObject().AddComponent<Eng::VerticalLayoutGroup>();
    rows->padding = Eng::RectOffset{kGridPadding, kGridPadding, kGridPadding, kGridPadding};
    rows->spacing = 12;
    rows->childControlWidth = true;
    rows->childControlHeight = true;
    rows->childForceExpandWidth = true;
    content->gameObject().AddComponent<Eng::ContentSizeFitter>()->verticalFit = Eng::ContentSizeFitter::FitMode::PreferredSize;

    auto* adapter = gridObj->AddComponent<InventoryListAdapter>();
    adapter->Params.rowTemplate = BuildRow();
    adapter->Params.cellTemplate = BuildCell();
    // Width and spacing must agree with the layout values set in BuildCell and BuildRow; all of
    // them come from the same constants.
    adapter->Params.cellWidth = kCellSize.x;
    adapter->Params.spacing = kCellGap;
    adapter->content = content;
    adapter->viewport = gridObj->transformAs<Eng::RectTransform>();
    adapter->inventoryItemDataConfig = Catalogues().inventoryItemDataConfig.get();
    screen->inventoryListAdapter = adapter;

    DetailInventoryItemPanel* panel = BuildPanel(root);
    // Adapter and screen point at one and the same panel, so what the grid selects and what the
    // screen works with stay together.
    adapter->detailInventoryItemPanel = panel;
    screen->detailInventoryItemPanel = panel;
    // Filled last, since the screen and the panel must exist before they can be listed for
    // injection.
    scope->_injectableComponents = {screen, panel};
    AddCurrencyCounters(root.transform(), kCountersTopRight);
}

} // namespace

void RegisterItemPictures() { RegisterItemIcons(); }

// Matches the two catalogues by item id and registers the inventory's picture under the report's
// sprite key. It does nothing until both catalogues are there.
void UseItemPicturesForReports() {
    const auto& report = Catalogues().battleReportSpriteConfig;
    const auto& items = Catalogues().inventoryItemDataConfig;
    if (!report || !items) return;
    // Must come first, or the lookup below could find no picture to pass on.
    RegisterItemPictures();
    for (const auto& ally : report->dataAlly)
        for (const auto& item : items->data)
            if (item.idItem == ally.id) {
                if (Eng::Sprite* picture = ItemSprites::Get(item.iconItem)) ItemSprites::Register(ally.sprite, picture);
                // The first item with the id ends the search, even if it has no picture; in that
                // case the report's sprite key is left as it was.
                break;
            }
}

void RegisterInventoryContent() {
    RegisterItemIcons();
    Eng::Assets::RegisterTemplateWith<Eng::RectTransform>(kInventoryScreenKey, &BuildInventoryScreen);
}

} // namespace Content
