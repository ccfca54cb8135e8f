/*
 * Builds the soldier controls as one panel and connects them to the controllers that run them. The
 * widgets are made first, under a view that fills the canvas, and then handed to a controller
 * object that stands outside the canvas tree. Objects whose components need references are
 * switched off while these are filled in and switched on afterwards, so the components do not wake
 * half connected. The returned struct points at the same widgets the controller uses.
 */
#include "content/battle/SoldierHud.h"

#include "content/battle/BattleContent.h"
#include "content/battle/FireControlFace.h"
#include "content/battle/HudShapes.h"
#include "content/ui/UiLook.h"
#include "src/battle/input/JoystickBase.h"

#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <string>

namespace Content {

namespace GC = MorvaGames::Ingame::GameCharacter;
namespace Input = MorvaGames::InputControl;

namespace {

using HudShapes::Anchored;
using HudShapes::Fill;

// A round hold button with a caption.
Input::MonoPointerCallback* HoldButton(const std::string& name, Eng::Transform& parent, Eng::Vec2 at, float size,
                                       const std::string& caption) {
    // Anchored to the bottom right corner, so a negative x moves the button inwards and its place
    // holds at any screen width.
    Eng::GameObject* go = Anchored(name, parent, {1, 0}, {size, size}, at);
    Fill(*go, UiLook::Disc(), UiLook::kButton, true);
    UiLook::Label(name + "Label", go->transform(), {size, size}, {0, 0}, caption, 24, UiLook::kText, true);
    return go->AddComponent<Input::MonoPointerCallback>();
}

// The three main guns have the same place and size and lie exactly over each other, so only one of
// them can sensibly be visible at a time. The thrown charges have places of their own and can show
// beside it.
struct FireSlot {
    IDInventoryItem kind;
    const char* caption;
    Eng::Vec2 at;   // from the bottom right corner
    float size;
};

// Main guns share the big slot; each thrown charge has a slot of its own.
constexpr FireSlot kFireSlots[] = {
    {IDInventoryItem::AR_MAS, "AR", {-410, 150}, 180},
    {IDInventoryItem::DP28, "MG", {-410, 150}, 180},
    {IDInventoryItem::SMG_K50, "SMG", {-410, 150}, 180},
    {IDInventoryItem::Grenade, "GRENADE", {-610, 115}, 140},
    {IDInventoryItem::BlowUp, "CHARGE", {-600, 270}, 140},
};

GC::WeaponControlUIController* FireControl(Eng::Transform& parent, const FireSlot& slot) {
    const std::string name = std::string("Fire") + slot.caption;
    Eng::GameObject* go = Anchored(name, parent, {1, 0}, {slot.size, slot.size}, slot.at);
    // Kept inactive until all fields below are set; activating it earlier would start the
    // components with empty references.
    go->SetActive(false);
    auto* group = go->AddComponent<Eng::CanvasGroup>();
    // Starts fully transparent. The group is passed to the face below, together with the control.
    group->SetAlpha(0.0f);
    Fill(*go, UiLook::Disc(), UiLook::kDanger, true);
    // The reload ring fills round the button while the gun reloads.
    Eng::GameObject* ring = Anchored(name + "Reload", go->transform(), {0.5f, 0.5f}, {slot.size, slot.size}, {0, 0});
    auto* gauge = Fill(*ring, UiLook::Disc(), Eng::Color(0.0f, 0.0f, 0.0f, 0.45f), false);
    gauge->SetType(Eng::Image::Type::Filled);
    gauge->SetFillMethod(Eng::Image::FillMethod::Radial360);
    gauge->SetFillOrigin(2);
    // Empty at the start, so a gun that is ready shows no ring. It is created before the labels,
    // which are therefore drawn over it.
    gauge->SetFillAmount(0.0f);
    // The caption follows the button's size: 180 gives 26, 140 gives 20.
    UiLook::Label(name + "Label", go->transform(), {slot.size, 36}, {0, 14}, slot.caption, slot.size > 150 ? 26 : 20,
                  UiLook::kText, true);
    Eng::Text* bullets =
        UiLook::Label(name + "Bullets", go->transform(), {slot.size, 32}, {0, -22}, "", 24, UiLook::kWarning, true);

    auto* control = go->AddComponent<GC::WeaponControlUIController>();
    control->entityDataSO = BattleEntityData();
    control->idItem = slot.kind;
    // The hold callback and the button share one object, so the same touch area serves both.
    control->pointerShot = go->AddComponent<Input::MonoPointerCallback>();
    control->btnShot = go->AddComponent<Eng::Button>();
    control->txtRemainingBullet = bullets;
    control->imgCooldownWeapon = gauge;
    auto* face = go->AddComponent<FireControlFace>();
    face->control = control;
    face->group = group;
    go->SetActive(true);
    return control;
}

} // namespace

SoldierHud BuildSoldierHud(Eng::Transform& canvas) {
    SoldierHud hud;
    Eng::GameObject* view = Eng::CreateUIObject("SoldierPanel", &canvas);
    auto* viewRect = view->transformAs<Eng::RectTransform>();
    // Anchors in opposite corners with a zero size delta make the view exactly as large as the
    // canvas, so corner anchors inside it act as screen corners.
    viewRect->SetAnchors({0, 0}, {1, 1});
    viewRect->SetSizeDelta({0, 0});
    // One group over the whole view lets the panel fade or block all its controls together.
    auto* viewGroup = view->AddComponent<Eng::CanvasGroup>();

    // The joystick: a touch anywhere in its area puts the ring under the thumb; left and right run.
    Eng::GameObject* area = Anchored("JoystickArea", view->transform(), {0, 0}, {380, 320}, {480, 190});
    // An invisible graphic, there so that the empty area has something for a touch to land on.
    Fill(*area, nullptr, Eng::Color::clear(), true);
    area->SetActive(false);
    Eng::GameObject* ringGo = Anchored("Background", area->transform(), {0.5f, 0.5f}, {220, 220}, {0, 0});
    Fill(*ringGo, UiLook::Disc(), Eng::Color(0.1f, 0.12f, 0.1f, 0.5f), false);
    Eng::GameObject* knobGo = Anchored("Handle", ringGo->transform(), {0.5f, 0.5f}, {96, 96}, {0, 0});
    Fill(*knobGo, UiLook::Disc(), UiLook::kAccent, false);
    UiLook::Label("MoveHint", area->transform(), {380, 36}, {0, -150}, "\u25C0  MOVE  \u25B6", 22, UiLook::kText, true);
    auto* stick = area->AddComponent<Input::JoystickFlexiable>();
    stick->background = ringGo->transformAs<Eng::RectTransform>();
    stick->handle = knobGo->transformAs<Eng::RectTransform>();
    // The soldier only runs left and right, so vertical movement of the thumb is left out.
    stick->SetAxisOptions(Input::AxisOptions::Horizontal);
    // Small shifts of a resting thumb, below 0.15 of the range, do not count as movement.
    stick->SetDeadZone(0.15f);
    area->SetActive(true);
    hud.joystick = stick;

    for (const FireSlot& slot : kFireSlots) hud.fireControls.push_back(FireControl(view->transform(), slot));
    hud.jump = HoldButton("Jump", view->transform(), {-410, 330}, 120, "JUMP");
    hud.sit = HoldButton("Sit", view->transform(), {-150, 360}, 110, "SIT");

    // The soldier switch, top centre.
    Eng::GameObject* bar = Anchored("SoldierSwitch", view->transform(), {0.5f, 1}, {420, 90}, {0, -80});
    Fill(*bar, UiLook::Panel(), Eng::Color(0.1f, 0.12f, 0.1f, 0.55f), false);
    UiLook::Label("SoldierLabel", bar->transform(), {200, 90}, {0, 0}, "SOLDIER", 26, UiLook::kText, true);
    // No click handler is given here; both switch buttons go to the panel controller below.
    hud.previous = UiLook::TextButton("PreviousSoldier", bar->transform(), {90, 70}, {-160, 0}, "\u25C0", UiLook::kButton,
                                      UiLook::kText, nullptr);
    hud.next = UiLook::TextButton("NextSoldier", bar->transform(), {90, 70}, {160, 0}, "\u25B6", UiLook::kButton,
                                  UiLook::kText, nullptr);

    // Created without a parent, so hiding the view does not switch off the controller that has to
    // show it again.
    Eng::GameObject* go = Eng::GameObject::Create("CharacterUIController");
    go->SetActive(false);
    auto* panel = go->AddComponent<GC::CharacterUIController>();
    panel->entityDataSO = BattleEntityData();
    panel->viewUI = viewGroup;
    panel->joystickBase = stick;
    panel->jumpButton = hud.jump;
    panel->sitButton = hud.sit;
    // All fire controls go into this list, the grenade and charge ones too, in the order of the
    // slot table.
    for (auto* c : hud.fireControls) panel->mainGunUIController.emplace_back(c);
    panel->btnNextArmy = hud.next;
    panel->btnPreviousArmy = hud.previous;
    go->SetActive(true);
    hud.panel = panel;
    return hud;
}

} // namespace Content
