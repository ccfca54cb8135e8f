/*
 * Builds the buy dialog, the currency alert, toasts, tooltip and report row as templates, and adds
 * the widget containers to a canvas. Each builder sizes the root, adds the component that drives
 * the widget and stores the children it makes in that component's fields. RegisterWidgetContent
 * puts the builders under their keys. It has to run before AddBattleReportList and
 * AddWidgetContainers, because both fetch templates by key.
 */
#include "content/ui/WidgetContent.h"

#include "content/Content.h"
#include "content/ui/WidgetLook.h"
#include "src/core/language/LocalizeStrEvent.h"
#include "src/game_data/report_views/InventoryStatView.h"
#include "src/game_data/report_views/ItemSprites.h"
#include "src/game_data/report_views/NotEnoughCurrencyModal.h"
#include "src/ui/dialogs/PurchaseModalContainer.h"
#include "src/ui/overlays/ApplicationMonitor.h"
#include "src/ui/overlays/MonoToast.h"
#include "src/ui/overlays/TooltipContainer.h"

#include "engine/assets/Assets.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <string>
#include <vector>

namespace Content {

using namespace WidgetLook;
using namespace MorvaGames::Core::UINavigator;

namespace {

Eng::RectTransform* Rect(Eng::GameObject& go) { return go.transformAs<Eng::RectTransform>(); }

// The root of a dialog: a canvas group, a body panel of `size` and the pop transitions.
void DialogRoot(Eng::GameObject& root, Eng::Vec2 size) {
    // The size is set first because PanelImage reads the rect to choose its sprite. The
    // transitions are set by the calling builder on its own component.
    Rect(root)->SetSizeDelta(size);
    root.AddComponent<Eng::CanvasGroup>();
    PanelImage(root, kPanel, 24);
}

void BuildPurchaseModal(Eng::GameObject& root) {
    DialogRoot(root, {720, 560});
    auto* modal = root.AddComponent<PurchaseModal>();
    modal->animationTransition.ShowAnimation = PopIn();
    modal->animationTransition.HideAnimation = PopOut();
    Eng::Transform& t = root.transform();

    // The title ends at x = 280, 8 units short of the close button, which starts at 288.
    modal->titleTxt = LocalisedLabel(*Child(t, "Title", {0, 232}, {560, 56}), "buy_packs_str", kTitleSize, kAccent);
    Eng::GameObject* icon = Child(t, "ItemImage", {-200, 120}, {144, 144});
    modal->itemImage = icon->AddComponent<Eng::Image>();
    // Keeps the proportions of the picture, so one that is not square fits the box without being
    // stretched.
    modal->itemImage->SetPreserveAspect(true);
    // The text starts at 88 - 200 = -112, 16 units right of the item picture, which ends at -128.
    modal->descriptionTxt = Label(*Child(t, "Description", {88, 152}, {400, 56}), kBodySize, kText);
    modal->txtAmountItem = Label(*Child(t, "Amount", {88, 96}, {400, 48}), kBodySize, kTextDim);

    // The pack counter: minus, count, plus. One pack at least: a buy of nothing is never offered.
    Eng::GameObject* stepperGo = Child(t, "BuyCountPack", {0, -16}, {400, 88});
    // The strip is only a background; taps are meant for the two buttons on it.
    PanelImage(*stepperGo, kPanelEdge, 16)->SetRaycastTarget(false);
    auto* stepper = stepperGo->AddComponent<NumberStepper>();
    stepper->minValue = 1;
    stepper->maxValue = 100;  // the default bound
    stepper->step = 1;
    Eng::Text* minusLabel = nullptr;
    Eng::Text* plusLabel = nullptr;
    // The buttons reach from 112 to 192 on either side of the centre and the count takes -80 to
    // 80, which leaves 32 units between the number and each button.
    stepper->minusButton = ButtonWithLabel(stepperGo->transform(), "Minus", {-152, 0}, {80, 80}, kAccent, &minusLabel);
    stepper->addButton = ButtonWithLabel(stepperGo->transform(), "Plus", {152, 0}, {80, 80}, kAccent, &plusLabel);
    // ButtonWithLabel leaves its label empty, so the signs are filled in here.
    minusLabel->SetText("-");
    plusLabel->SetText("+");
    stepper->numberText = Label(*Child(stepperGo->transform(), "Count", {0, 0}, {160, 64}), kTitleSize, kText);
    modal->buyCountPack = stepper;

    // The cost box starts at 112 - 120 = -8, 8 units after the icon's right edge at -16. Aligned
    // to the left, the price keeps that distance whatever its length.
    Eng::GameObject* cost = Child(t, "Cost", {112, -120}, {240, 48}); // starts right of the unit icon
    modal->txtCost = Label(*cost, kBodySize, kAccent, Eng::TextAnchor::MiddleLeft);
    Eng::GameObject* unit = Child(t, "IconUnit", {-40, -120}, {48, 48});
    modal->iconUnit = unit->AddComponent<Eng::Image>();
    modal->iconUnit->SetPreserveAspect(true);

    Eng::Text* confirmLabel = nullptr;
    modal->confirmBtn = ButtonWithLabel(t, "Confirm", {0, -216}, {280, 80}, kAccent, &confirmLabel);
    // The localising component is added by hand because the button already has its text;
    // LocalisedLabel would add a second Text to the object.
    auto* localise = confirmLabel->gameObject().AddComponent<MorvaGames::LanguageSystem::LocalizeStrEvent>();
    localise->localizedString = Eng::LocalizedString("common_table", "buy_str");
    localise->textLocalized = confirmLabel;
    modal->confirmTxt = confirmLabel;

    Eng::Text* closeLabel = nullptr;
    // Covers 288 to 352 across and 208 to 272 up, so it sits 8 units inside the top right corner
    // of the 720 by 560 body.
    Eng::Button* close = ButtonWithLabel(t, "Close", {320, 240}, {64, 64}, kPanelEdge, &closeLabel);
    closeLabel->SetText("X");
    // The close button is stored in no field of the modal, so it is connected here. The confirm
    // and counter buttons are only handed over through fields.
    close->onClick.AddListener(Eng::Event<>::Handler::Bind(modal, &PurchaseModal::Close));
}

void BuildNotEnoughCurrency(Eng::GameObject& root) {
    DialogRoot(root, {720, 400});
    auto* alert = root.AddComponent<NotEnoughCurrencyModal>();
    alert->animationTransition.ShowAnimation = PopIn();
    alert->animationTransition.HideAnimation = PopOut();
    Eng::Transform& t = root.transform();
    alert->titleTxt = LocalisedLabel(*Child(t, "Title", {0, 136}, {600, 56}), "not_enough_currency_title_str",
                                     kTitleSize, kDanger);
    alert->contentTxt =
        LocalisedLabel(*Child(t, "Content", {0, 32}, {600, 120}), "not_enough_currency_str", kBodySize, kText);
    alert->positiveBtn = ButtonWithLabel(t, "Positive", {-160, -128}, {240, 80}, kAccent, nullptr);
    // The label is found by position: ButtonWithLabel makes it the button's first child. Putting
    // another child before it would break this lookup and the two like it below.
    alert->positiveTxt = alert->positiveBtn->gameObject().transform().GetChild(0)->gameObject().GetComponent<Eng::Text>();
    alert->positiveTxt->SetText("OK");
    alert->negativeBtn = ButtonWithLabel(t, "Negative", {160, -128}, {240, 80}, kPanelEdge, nullptr);
    alert->negativeTxt = alert->negativeBtn->gameObject().transform().GetChild(0)->gameObject().GetComponent<Eng::Text>();
    alert->negativeTxt->SetText("Cancel");
    // One row of buttons: a neutral one would share the positive button's place.
    alert->neutralBtn = ButtonWithLabel(t, "Neutral", {0, -128}, {240, 80}, kPanelEdge, nullptr);
    alert->neutralTxt = alert->neutralBtn->gameObject().transform().GetChild(0)->gameObject().GetComponent<Eng::Text>();
    // Centred and 240 wide, the neutral button spans -120 to 120 and would cover 80 units of each
    // neighbour, so the template starts with it hidden.
    alert->neutralBtn->gameObject().SetActive(false);
}

// Serves both toast templates, which differ only in the colour of the pill.
void BuildToast(Eng::GameObject& root, Eng::Color pill) {
    Rect(root)->SetSizeDelta({720, 88});
    root.AddComponent<Eng::CanvasGroup>()->SetBlocksRaycasts(false);  // a toast never takes a tap
    // The corner of 44 is half the height of 88, which rounds the ends into half circles.
    PanelImage(root, pill, 44);
    auto* toast = root.AddComponent<Toast>();
    toast->animationTransition.ShowAnimation = ToastIn();
    toast->animationTransition.HideAnimation = ToastOut();
    toast->contentTxt = Label(*Child(root.transform(), "Content", {0, 0}, {672, 72}), kBodySize, kText);
    // WidgetLook's Label does not touch the rich text setting, so it is turned off here and a
    // message containing tags is shown as written.
    toast->contentTxt->SetRichText(false);
}

void BuildTooltip(Eng::GameObject& root) {
    Rect(root)->SetSizeDelta({360, 120});
    // Taps pass through the tooltip to whatever lies under it.
    root.AddComponent<Eng::CanvasGroup>()->SetBlocksRaycasts(false);
    PanelImage(root, kPanelEdge, 16);
    auto* tooltip = root.AddComponent<Tooltip>();
    tooltip->animationTransition.ShowAnimation = PopIn();
    tooltip->animationTransition.HideAnimation = PopOut();
    tooltip->contentTxt = Label(*Child(root.transform(), "Content", {0, 0}, {328, 104}), kSmallSize, kText);
    tooltip->contentTxt->SetRichText(false);
}

void BuildInventoryStatRow(Eng::GameObject& root) {
    Rect(root)->SetSizeDelta({480, 72});
    PanelImage(root, kPanelEdge, 12)->SetRaycastTarget(false);
    auto* row = root.AddComponent<InventoryStatView>();
    // Read from the catalogues at the moment the row is built, so they need to be loaded by then.
    row->battleReportSpriteConfig = Catalogues().battleReportSpriteConfig;
    Eng::GameObject* icon = Child(root.transform(), "Icon", {-200, 0}, {56, 56});
    row->imgIcon = icon->AddComponent<Eng::Image>();
    row->imgIcon->SetPreserveAspect(true);
    row->imgIcon->SetRaycastTarget(false);
    row->txtName = Label(*Child(root.transform(), "Name", {16, 0}, {300, 48}), kSmallSize, kText, Eng::TextAnchor::MiddleLeft);
    row->txtAmount = Label(*Child(root.transform(), "Amount", {200, 0}, {96, 48}), kBodySize, kAccent,
                           Eng::TextAnchor::MiddleRight);
}

void BuildPurchaseShade(Eng::GameObject& root) {
    Eng::RectTransform* rect = Rect(root);
    // Anchored to all four corners with no extra size, the shade always matches its parent's area.
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    // Starts fully transparent and shows once the group's alpha is raised. The group's alpha
    // multiplies the image's own 0.6, so a group at 0.5 dims by 0.3.
    root.AddComponent<Eng::CanvasGroup>()->SetAlpha(0);
    auto* image = root.AddComponent<Eng::Image>();
    image->SetColor(kShade);  // takes the taps behind the dialog
}

// A report picture: a shell, a soldier or a gun, in the side's colour.
Eng::Sprite* ReportGlyph(const std::string& key) {
    // Any key without "enemy" in it gets the ally colour.
    const bool enemy = key.find("enemy") != std::string::npos;
    const Eng::Color color = enemy ? Eng::Color::Hex(0x8797B3) : Eng::Color::Hex(0x8AA65C);
    // The shape also comes from a word in the key: "bullet" is tried first, then "soldier", and
    // everything else becomes a gun. The points stay within 0.25 of the centre, so a glyph is at
    // most half a unit wide or high.
    if (key.find("bullet") != std::string::npos)
        return Eng::Sprite::MakePolygon(key, {{-0.1f, -0.25f}, {0.1f, -0.25f}, {0.1f, 0.1f}, {0, 0.25f}, {-0.1f, 0.1f}},
                                        color);
    if (key.find("soldier") != std::string::npos)
        return Eng::Sprite::MakePolygon(key, {{-0.12f, -0.25f}, {0.12f, -0.25f}, {0.1f, 0.08f}, {0.06f, 0.12f},
                                              {0.06f, 0.25f}, {-0.06f, 0.25f}, {-0.06f, 0.12f}, {-0.1f, 0.08f}},
                                        color);
    // Carriage, then a barrel raised to the right.
    return Eng::Sprite::MakePolygon(key, {{-0.25f, -0.2f}, {0.15f, -0.2f}, {0.1f, -0.05f}, {0.25f, 0.15f},
                                          {0.2f, 0.2f}, {0.0f, 0.0f}, {-0.2f, -0.05f}},
                                    color);
}

void RegisterReportSprites() {
    const auto& config = Catalogues().battleReportSpriteConfig;
    // Without the catalogue no pictures are registered and nothing is reported; the templates are
    // not affected.
    if (!config) return;
    for (const auto& e : config->dataAlly) ItemSprites::Register(e.sprite, ReportGlyph(e.sprite));
    // The key alone decides the colour, not the list an entry comes from: an entry here without
    // "enemy" in its key would be drawn as an ally.
    for (const auto& e : config->dataEnemy) ItemSprites::Register(e.sprite, ReportGlyph(e.sprite));
}

} // namespace

void RegisterWidgetContent() {
    Eng::Assets::RegisterTemplateWith<Eng::RectTransform>(kPurchaseModalKey, BuildPurchaseModal);
    Eng::Assets::RegisterTemplateWith<Eng::RectTransform>(kNotEnoughCurrencyKey, BuildNotEnoughCurrency);
    // The lambdas supply the colour, since a template builder receives the root alone.
    Eng::Assets::RegisterTemplateWith<Eng::RectTransform>(kToastDefaultKey,
                                                          [](Eng::GameObject& root) { BuildToast(root, kPanel); });
    Eng::Assets::RegisterTemplateWith<Eng::RectTransform>(kToastRedKey,
                                                          [](Eng::GameObject& root) { BuildToast(root, kDanger); });
    Eng::Assets::RegisterTemplateWith<Eng::RectTransform>(kTooltipKey, BuildTooltip);
    Eng::Assets::RegisterTemplateWith<Eng::RectTransform>(kInventoryStatRowKey, BuildInventoryStatRow);
    Eng::Assets::RegisterTemplateWith<Eng::RectTransform>(kPurchaseShadeKey, BuildPurchaseShade);
    RegisterReportSprites();
}

namespace {
// Creates a child that fills its parent and follows it when it is resized: the anchors span the
// parent, and size and position add nothing.
Eng::GameObject* FullArea(const std::string& name, Eng::Transform& canvas) {
    Eng::GameObject* go = Eng::CreateUIObject(name, &canvas);
    Eng::RectTransform* rect = Rect(*go);
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    rect->SetAnchoredPosition({0, 0});
    return go;
}
} // namespace

BattleReportListView* AddBattleReportList(Eng::Transform& parent, const std::string& name, Eng::Vec2 at,
                                          Eng::Vec2 size) {
    Eng::GameObject* go = Child(parent, name, at, size);
    auto* list = go->AddComponent<BattleReportListView>();
    Eng::GameObject* content = FullArea("Content", go->transform());
    auto* layout = content->AddComponent<Eng::VerticalLayoutGroup>();
    layout->spacing = 8;
    layout->childAlignment = Eng::TextAnchor::UpperCenter;
    list->content = &content->transform();
    // The result is dereferenced at once, so the row template must be registered before a list is
    // added.
    list->rowTemplate = Eng::Assets::GetTemplate(kInventoryStatRowKey)->GetComponent<InventoryStatView>();
    return list;
}

void AddWidgetContainers(Eng::Transform& canvas) {
    Eng::GameObject* purchase = FullArea("PurchaseModalContainer", canvas);
    // Kept inactive until its shade and its place among the siblings are set, so the container
    // does not start work half configured.
    purchase->SetActive(false);
    purchase->AddComponent<PurchaseModalContainer>()->modalBlockOverlayOverride = Eng::Assets::GetTemplate(kPurchaseShadeKey);
    for (auto* child : canvas.children()) {
        if (child->gameObject().name() == "AlertContainer") {
            // Taking the alert container's index pushes that one up by one: with alerts at 1 and
            // the new container last at 3, the new one moves to 1 and alerts to 2. With no such
            // child it stays where it was added.
            purchase->transform().SetSiblingIndex(child->GetSiblingIndex());
            // Leaving the loop here is necessary, because the move has just reordered the children
            // being walked.
            break;
        }
    }
    purchase->SetActive(true);

    // Toasts along the top of the screen, clear of the notch.
    Eng::GameObject* toasts = Eng::CreateUIObject("MonoToast", &canvas);
    Eng::RectTransform* strip = Rect(*toasts);
    // Both anchors sit at the middle of the top edge, so the strip keeps its size and its distance
    // from the top on any canvas.
    strip->SetAnchors({0.5f, 1}, {0.5f, 1});
    strip->SetSizeDelta({760, 104});
    strip->SetAnchoredPosition({0, -96});
    toasts->AddComponent<MonoToast>();

    FullArea("TooltipContainer", canvas)->AddComponent<TooltipContainer>();

    // Added last, so the overlay lies over the dialogs, toasts and tooltips.
    Eng::GameObject* busy = FullArea("ApplicationMonitor", canvas);
    // Inactive for the same reason as the purchase container: the monitor's overlay and text
    // fields are filled before it is switched on.
    busy->SetActive(false);
    auto* monitor = busy->AddComponent<ApplicationMonitor>();
    Eng::GameObject* panel = FullArea("BusyOverlay", busy->transform());
    monitor->loadingOverlay = panel->AddComponent<Eng::CanvasGroup>();
    // The shade fills the whole canvas, and the message is a child of it, so both belong to the
    // one canvas group given to the monitor.
    panel->AddComponent<Eng::Image>()->SetColor(kShade);
    monitor->txtContentLoading = Label(*Child(panel->transform(), "Text", {0, 0}, {960, 80}), kBodySize, kText);
    monitor->txtContentLoading->SetRichText(false);
    busy->SetActive(true);
}

} // namespace Content
