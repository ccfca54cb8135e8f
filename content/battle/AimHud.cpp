/*
 * Builds the on-screen gun controls of a battle: the attack panel, the barrel-angle panel, the
 * focus buttons and the picker for tapping guns. Box and Label make the visible parts, and
 * BuildAimHud connects them to the controller components that act on them. The attack, angle and
 * picker controllers sit on objects of their own outside the canvas, while each focus controller
 * sits on its button. Each controller's object stays inactive until its fields are set, so that it
 * wakes fully wired.
 */
#include "content/battle/AimHud.h"
#include "content/ui/UiLook.h"

#include "src/battle/ammunition/ButtonAttackWeaponByMessage.h"
#include "src/battle/ammunition/PickWeaponManager.h"
#include "src/battle/ammunition/UICannonAttack.h"
#include "src/battle/ammunition/UIRotationBarrel.h"
#include "src/ui/widgets/UIDragItem.h"

#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace Content {

namespace Ammo = MorvaGames::Velk43::Ammunition;

namespace {

// A panel anchored at `anchor` (0..1 of the parent), `size` units, offset `at`.
Eng::GameObject* Box(const std::string& name, Eng::Transform& parent, Eng::Vec2 anchor, Eng::Vec2 size, Eng::Vec2 at,
                     Eng::Color color, bool hit) {
    Eng::GameObject* go = Eng::CreateUIObject(name, &parent);
    auto* rt = go->transformAs<Eng::RectTransform>();
    // Both anchors are the same point, so the size delta is the box's full size and does not
    // stretch with the parent.
    rt->SetAnchors(anchor, anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(at);
    auto* image = go->AddComponent<Eng::Image>();
    image->SetColor(color);
    // Boxes that are mere background or display pass false, so they do not catch pointer input
    // meant for what lies around or beneath them.
    image->SetRaycastTarget(hit);
    return go;
}

Eng::Text* Label(const std::string& name, Eng::Transform& parent, Eng::Vec2 at) {
    Eng::GameObject* go = Eng::CreateUIObject(name, &parent);
    auto* rt = go->transformAs<Eng::RectTransform>();
    rt->SetSizeDelta({200, 40});
    rt->SetAnchoredPosition(at);
    auto* text = go->AddComponent<Eng::Text>();
    text->SetFontSize(28);
    text->SetAlignment(Eng::TextAnchor::MiddleCenter);
    text->SetColor(Eng::Color::white());
    // Text must not take the pointer, or a tap on a focus button's number would miss the button
    // under it.
    text->SetRaycastTarget(false);
    return text;
}

} // namespace

void BuildAimHud(Eng::Transform& canvas, const BattleSceneData& data, const std::string& dragSurfaceName) {
    const Eng::Color panelColor{0.1f, 0.12f, 0.1f, 0.55f};

    // Attack panel: the fire button with its reload gauge.
    Eng::GameObject* attackPanel = Box("AttackPanel", canvas, {1, 0}, {220, 260}, {-150, 170}, panelColor, false);
    // Of the attack panel's boxes only this one takes the pointer; the panel and the gauge let it
    // through.
    Eng::GameObject* fire = Box("AttackButton", attackPanel->transform(), {0.5f, 0.5f}, {160, 160}, {0, -20},
                                Eng::Color::Hex(0xB5452E), true);
    Eng::GameObject* gauge = Box("AttackGauge", attackPanel->transform(), {0.5f, 0.5f}, {160, 20}, {0, 95},
                                 Eng::Color::Hex(0xE8C547), false);
    Eng::GameObject* attackGo = Eng::GameObject::Create("UICannonAttack");
    attackGo->SetActive(false);
    auto* attack = attackGo->AddComponent<Ammo::UICannonAttack>();
    attack->entityDataSO = BattleEntityData();
    attack->contentUI = attackPanel;
    attack->btnAttack = fire->AddComponent<Eng::Button>();
    // Box has already added the image, so it is fetched here and not added a second time.
    attack->imgCooldownWeapon = gauge->GetComponent<Eng::Image>();
    attackGo->SetActive(true);

    // Angle panel: drag the handle up or down to raise or lower the barrel.
    Eng::GameObject* anglePanel = Box("AnglePanel", canvas, {0, 0}, {220, 320}, {150, 200}, panelColor, false);
    Eng::GameObject* handle = Box("AngleDrag", anglePanel->transform(), {0.5f, 0.5f}, {140, 220}, {0, -20},
                                  Eng::Color::Hex(0x5B7F4A), true);
    // Stands beside the handle: the handle reaches 70 units from the panel's centre line and the
    // slider covers 84 to 96. Its image ignores the pointer, so dragging is left to the handle.
    Eng::GameObject* sliderGo = Box("AngleSlider", anglePanel->transform(), {0.5f, 0.5f}, {12, 220}, {90, -20},
                                    Eng::Color::Hex(0xD0D0C0), false);
    auto* slider = sliderGo->AddComponent<Eng::Slider>();
    slider->SetDirection(Eng::Slider::Direction::BottomToTop);
    Eng::GameObject* barrelGo = Eng::GameObject::Create("UIRotationBarrel");
    barrelGo->SetActive(false);
    auto* barrel = barrelGo->AddComponent<Ammo::UIRotationBarrel>();
    barrel->contentUI = anglePanel;
    barrel->dragItem = handle->AddComponent<UIDragItem>();
    barrel->sliderDrag = slider;
    barrel->txtRangeFire = Label("RangeFire", anglePanel->transform(), {0, 130});
    barrel->ratio = 0.004f;
    barrelGo->SetActive(true);

    // A focus button per ally gun.
    float x = 80.0f;
    // The label counts guns from 1 in list order, while the controller below works with weaponId;
    // the two numbers need not match.
    int number = 1;
    for (const auto& gun : data.allyGuns) {
        Eng::GameObject* go = Box("Focus#" + std::to_string(gun.weaponId), canvas, {0, 1}, {90, 90}, {x, -80},
                                  Content::UiLook::kButton, true);
        // A rounded key with the gun's number, so the player can tell which gun it centres on.
        go->GetComponent<Eng::Image>()->SetSprite(Content::UiLook::Panel());
        Eng::Text* label = Label("Number", go->transform(), {0, 0});
        label->SetText(std::to_string(number++));
        label->SetColor(Content::UiLook::kText);
        // Switched off before the controller is added, because its id and button are set only
        // afterwards.
        go->SetActive(false);
        auto* focus = go->AddComponent<Ammo::ButtonAttackWeaponByMessage>();
        focus->id = gun.weaponId;
        focus->buttonAttack = go->AddComponent<Eng::Button>();
        go->SetActive(true);
        // Buttons are 90 wide and 110 apart, at x = 80, 190, 300 and so on, which leaves gaps of
        // 20.
        x += 110.0f;
    }

    Eng::GameObject* pickerGo = Eng::GameObject::Create("PickWeaponManager");
    pickerGo->SetActive(false);
    auto* picker = pickerGo->AddComponent<Ammo::PickWeaponManager>();
    picker->entityDataSO = BattleEntityData();
    // Limits the picking ray to the ally gun layer, so a gun that is to be tapped needs its
    // collider on that layer.
    picker->raycastLayerMask = BattleLayers::Bit(BattleLayers::AllyGun);
    picker->uiNamesToIgnore = {dragSurfaceName};
    pickerGo->SetActive(true);
}

} // namespace Content
