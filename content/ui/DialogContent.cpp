/*
 * Defines the alert dialog and the dark overlay as templates, and fills a canvas with the layers
 * that show screens, modals and alerts. RegisterDialogContent has to run before AddViewContainers,
 * which looks the overlay up by key and does not register it. Both dialog containers receive the
 * same overlay template and fade time, so a change to either constant or template affects modals
 * and alerts alike.
 */
#include "content/ui/DialogContent.h"

#include "content/ui/UiLook.h"
#include "content/ui/UiTransitions.h"

#include "src/ui/dialogs/Alert.h"
#include "src/ui/dialogs/AlertContainer.h"
#include "src/ui/dialogs/ModalContainer.h"
#include "src/ui/screens/ScreenContainer.h"

#include "engine/assets/Assets.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Content {

namespace {
namespace UI = MorvaGames::Core::UINavigator;
using namespace UiLook;

constexpr Eng::Vec2 kAlertSize{760, 424};
constexpr Eng::Vec2 kButtonSize{216, 72};
// The row and step fit the 760 by 424 panel: buttons cover -172 to -100 in height, 40 above the
// bottom edge, and the outer ones end at 348 of 380. A step of 240 leaves 24 between buttons 216
// wide.
constexpr float kButtonRow = -136;
constexpr float kButtonStep = 240;
// The overlays fade in and out in 0.15 s.
constexpr float kOverlayFade = 0.15f;

// Anchors on the parent's corners with no extra size make the object follow its parent's size,
// whatever the resolution.
void Stretch(Eng::GameObject& go) {
    auto* rect = go.transformAs<Eng::RectTransform>();
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    rect->SetAnchoredPosition({0, 0});
}

// A full-screen dark shade that takes every press, so nothing below a dialog reacts.
void BuildBlockOverlay(Eng::GameObject& root) {
    Stretch(root);
    // Gives the shade a single alpha for the whole overlay to fade by.
    root.AddComponent<Eng::CanvasGroup>();
    auto* shade = root.AddComponent<Eng::Image>();
    shade->SetColor(kShade);
    shade->SetRaycastTarget(true);
}

// "prefab_common_alert": a rounded panel with a title, a body text and up to three buttons
// (negative on the left, neutral in the middle, positive on the right).
void BuildCommonAlert(Eng::GameObject& root) {
    DialogBody(root, kAlertSize);

    auto* alert = root.AddComponent<UI::Alert>();
    alert->titleTxt = Label("Title", root.transform(), {680, 56}, {0, 144}, "", kTitleSize, kAccent, true);
    alert->contentTxt = Label("Content", root.transform(), {680, 168}, {0, 24}, "", kBodySize, kText);
    // One variable receives the label of each button in turn, so it must be stored in the alert
    // before the next TextButton call overwrites it.
    Eng::Text* label = nullptr;
    alert->negativeBtn =
        TextButton("Negative", root.transform(), kButtonSize, {-kButtonStep, kButtonRow}, "Cancel", kMuted, kText, &label);
    alert->negativeTxt = label;
    alert->neutralBtn = TextButton("Neutral", root.transform(), kButtonSize, {0, kButtonRow}, "Close", kMuted, kText, &label);
    alert->neutralTxt = label;
    alert->positiveBtn =
        TextButton("Positive", root.transform(), kButtonSize, {kButtonStep, kButtonRow}, "OK", kAccent, kTextDark, &label);
    alert->positiveTxt = label;
    // The transitions belong to the template, so alerts made from it open and close alike without
    // their callers choosing an animation.
    alert->animationTransition.ShowAnimation = UiTransitions::PopIn();
    alert->animationTransition.HideAnimation = UiTransitions::PopOut();
}

// Later siblings draw over earlier ones, so the order of calls to this decides which container is
// on top.
Eng::GameObject* FullArea(const std::string& name, Eng::Transform& canvas) {
    Eng::GameObject* go = Eng::CreateUIObject(name, &canvas);
    Stretch(*go);
    return go;
}
} // namespace

void RegisterDialogContent() {
    Eng::Assets::RegisterTemplateWith<Eng::RectTransform>(kBlockOverlayKey, &BuildBlockOverlay);
    Eng::Assets::RegisterTemplateWith<Eng::RectTransform>("prefab_common_alert", &BuildCommonAlert);
}

Eng::GameObject* AddViewContainers(Eng::Transform& canvas) {
    Eng::GameObject* overlay = Eng::Assets::GetTemplate(kBlockOverlayKey);
    Eng::GameObject* screens = FullArea("ScreenContainer", canvas);
    screens->AddComponent<UI::ScreenContainer>();

    Eng::GameObject* modals = FullArea("ModalContainer", canvas);
    // The object stays inactive while its container is added and filled in, so the container first
    // becomes active with its overlay and fade time already set. Activating it earlier would let
    // it start without them. The alert container below follows the same order; the screen
    // container has no fields to set and skips it.
    modals->SetActive(false);
    auto* modalContainer = modals->AddComponent<UI::ModalContainer>();
    modalContainer->modalBlockOverlay = overlay;
    modalContainer->durationBlockOverlay = kOverlayFade;
    modals->SetActive(true);

    Eng::GameObject* alerts = FullArea("AlertContainer", canvas);
    alerts->SetActive(false);
    auto* alertContainer = alerts->AddComponent<UI::AlertContainer>();
    alertContainer->modalBlockOverlayOverride = overlay;
    alertContainer->durationBlockOverlay = kOverlayFade;
    alerts->SetActive(true);
    // The caller gets only the screen layer; the modal and alert containers stay reachable as
    // children of the canvas.
    return screens;
}

} // namespace Content
