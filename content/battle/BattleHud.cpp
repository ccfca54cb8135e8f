#include "content/battle/BattleHud.h"

#include "content/Content.h"
#include "content/battle/BattleTuning.h"
#include "content/battle/CampaignArtillery.h"
#include "content/battle/HudShapes.h"
#include "content/ui/DialogContent.h"
#include "content/ui/UiLook.h"
#include "content/ui/WidgetLook.h"
#include "src/battle/hud/IngameScreen.h"
#include "src/battle/hud/IngameToastShotDownEventController.h"
#include "src/battle/hud/UITimer.h"
#include "src/ui/dialogs/AlertContainer.h"
#include "src/ui/dialogs/ModalContainer.h"
#include "src/ui/screens/ScreenContainer.h"

#include "engine/assets/Assets.h"
#include "engine/ui/UI.h"

namespace Content {

namespace {

namespace UI = MorvaGames::Core::UINavigator;
namespace Hud = MorvaGames::Velk21::IngameUICommon;
using MorvaGames::InGameCommon::UIElement::IngameScreen;
using namespace UiLook;
using namespace HudShapes;

// Sorting of the two canvases: the screen over the gun controls (0) and under the intro and
// phase banner (10); the dialogs over everything of the battle.
constexpr int kHudSortingOrder = 5;
constexpr int kDialogSortingOrder = 20;
constexpr float kOverlayFade = 0.15f;

struct Containers {
    Eng::GameObject* screens = nullptr;
};

// The screen container on the HUD canvas; the modal and alert containers on the dialog canvas.
Containers AddContainers(Eng::Transform& hudCanvas, Eng::Transform& dialogCanvas) {
    Containers made;
    Eng::GameObject* overlay = Eng::Assets::GetTemplate(kBlockOverlayKey);
    made.screens = Eng::CreateUIObject("ScreenContainer", &hudCanvas);
    Stretch(*made.screens);
    made.screens->AddComponent<UI::ScreenContainer>();

    Eng::GameObject* modals = Eng::CreateUIObject("ModalContainer", &dialogCanvas);
    Stretch(*modals);
    auto* modalContainer = modals->AddComponent<UI::ModalContainer>();
    modalContainer->modalBlockOverlay = overlay;
    modalContainer->durationBlockOverlay = kOverlayFade;

    Eng::GameObject* alerts = Eng::CreateUIObject("AlertContainer", &dialogCanvas);
    Stretch(*alerts);
    auto* alertContainer = alerts->AddComponent<UI::AlertContainer>();
    alertContainer->modalBlockOverlayOverride = overlay;
    alertContainer->durationBlockOverlay = kOverlayFade;
    return made;
}

// The countdown in a pill left of the settings button.
void AddTimer(Eng::Transform& screen, std::shared_ptr<MorvaGames::EntitySystem::GameDataSO> time) {
    const Eng::Vec2 size{184, 72};
    Eng::GameObject* pill = Anchored("Timer", screen, {1, 1}, size,
                                     {-(kMargin + kRoundButton + 16 + size.x / 2), -(kMargin + kRoundButton / 2)});
    Fill(*pill, Panel(size, 36), Eng::Color(kPanel.r, kPanel.g, kPanel.b, 0.85f), false);
    Eng::Text* label = Label("TxtTime", pill->transform(), size, {0, 0}, "00:00", kTitleSize, kText, true);
    auto* timer = pill->AddComponent<Hud::UITimer>();
    timer->gameDataSo = time ? std::move(time) : MorvaGames::EntitySystem::GameDataSO::Create();
    timer->txtTime = label;
    timer->timeFormat = "{0}:{1}"; // the default
}

// The banner of destroyed guns, across the top under the wind indicator; transparent until a
// report comes, and never in the way of a press.
void AddShotDownBanner(Eng::Transform& screen) {
    const Eng::Vec2 size{680, 84};
    Eng::GameObject* banner = Anchored("ShotDownToast", screen, {0.5f, 1}, size, {0, -190});
    auto* group = banner->AddComponent<Eng::CanvasGroup>();
    group->SetAlpha(0.0f);
    group->SetBlocksRaycasts(false);
    Eng::Image* back = Fill(*banner, Panel(size, 20), kDanger, false);
    Shape("IconBack", banner->transform(), {64, 64}, {-size.x / 2 + 48, 0}, Disc(), Eng::Color(0, 0, 0, 0.35f));
    Eng::Image* icon = Shape("Icon", banner->transform(), {52, 52}, {-size.x / 2 + 48, 0}, nullptr, Eng::Color::white());
    icon->SetPreserveAspect(true);
    Eng::Text* text = Label("TxtContent", banner->transform(), {size.x - 120, 72}, {40, 0}, "", kBodySize, kText, true);
    auto* toast = banner->AddComponent<Hud::IngameToastShotDownEventController>();
    toast->toastView = group;
    toast->sprIcon = icon;
    toast->inventoryItemDataConfig = Catalogues().battleReportSpriteConfig;
    toast->txtContent = text;
    toast->imgBackground = back;
    toast->colorAlly = Eng::Color(kDanger.r, kDanger.g, kDanger.b, 0.92f); // our loss: the danger red
    toast->colorEnemy = Eng::Color(kButton.r, kButton.g, kButton.b, 0.92f); // a hit: the UI olive
}

// The settings button: three bars.
Eng::Button* AddSettingsButton(Eng::Transform& screen) {
    Eng::Button* button = RoundButton("BtnSetting", screen, {-(kMargin + kRoundButton / 2), -(kMargin + kRoundButton / 2)});
    for (int i = 0; i < 3; ++i)
        Shape("Bar" + std::to_string(i), button->transform(), {40, 7}, {0, 13.0f - 13.0f * static_cast<float>(i)}, Panel(),
              kText);
    return button;
}

// The lock of tap picking: a padlock that lights up while picking is off, with a note beside.
void AddLockToggle(Eng::Transform& screen, IngameScreen& ingame) {
    const Eng::Vec2 at{-(kMargin + kRoundButton / 2), -(kMargin + kRoundButton * 2.5f + 32)};
    Eng::GameObject* go = Anchored("ToggleLockPick", screen, {1, 1}, {kRoundButton, kRoundButton}, at);
    Fill(*go, Disc(), kPanelEdge, true);
    Shape("Face", go->transform(), {kRoundButton - 8, kRoundButton - 8}, {0, 0}, Disc(), kPanel);
    Shape("Shackle", go->transform(), {30, 34}, {0, 10}, Disc(), kText);
    Shape("ShackleHole", go->transform(), {18, 22}, {0, 10}, Disc(), kPanel);
    Shape("Body", go->transform(), {40, 28}, {0, -10}, Panel(), kText);
    auto* toggle = go->AddComponent<Eng::Toggle>();
    Eng::Image* on = Shape("On", go->transform(), {kRoundButton - 8, kRoundButton - 8}, {0, 0}, Disc(), kAccent);
    on->transform().SetAsFirstSibling();
    go->transform().Find("Face")->SetAsFirstSibling();
    toggle->SetGraphic(on);

    Eng::GameObject* note = Anchored("LockView", screen, {1, 1}, {360, 56}, {at.x - kRoundButton / 2 - 16 - 180, at.y});
    Fill(*note, Panel({360, 56}, 28), Eng::Color(kPanel.r, kPanel.g, kPanel.b, 0.85f), false);
    WidgetLook::LocalisedLabel(*Element("Label", note->transform(), {340, 48}), "lock_pick_str", 24, kAccent);
    ingame.toggleObject2DContact = toggle;
    ingame.lockObject2DContactView = note;
    Eng::Ref<IngameScreen> screenRef(&ingame);
    Eng::Ref<Eng::GameObject> noteRef(note);
    toggle->onValueChanged.AddListener([screenRef, noteRef](bool isOn) {
        if (IngameScreen* s = screenRef.get()) s->OnLockObject2DContact(isOn);
        if (Eng::GameObject* n = noteRef.get()) n->SetActive(isOn);
    });
}

} // namespace

void RegisterBattleHudContent() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    Eng::Assets::RegisterTemplateWith<Eng::RectTransform>(kIngameSettingModalKey, &BuildIngameSettingModal);
    RegisterMiniMapIcons();
}

void BuildBattleHud(const BattleSceneData& data, const BattleSceneObjects& scene,
                    std::shared_ptr<MorvaGames::EntitySystem::GameDataSO> time) {
    RegisterBattleHudContent();
    // Every gun shows on the mini-map: those placed in the scene and those the phases spawn (plain
    // or crewed). The soldiers' small arms stay off it.
    for (const WeaponTuning& weapon : Tuning().weapons) {
        if (weapon.kind != WeaponTuning::Kind::Mortar) continue;
        for (const std::string& key : {WeaponTemplateKey(weapon.name), CrewedWeaponTemplateKey(weapon.name)})
            if (Eng::GameObject* tpl = Eng::Assets::GetTemplate(key)) AddMiniMapItem(*tpl);
    }
    for (Eng::GameObject* gun : scene.allyGuns) AddMiniMapItem(*gun);
    for (Eng::GameObject* gun : scene.enemyGuns) AddMiniMapItem(*gun);

    // Built inactive and woken at once at the end, with every field set.
    Eng::GameObject* hudCanvas = Eng::CreateUIObject("BattleScreenCanvas");
    hudCanvas->SetActive(false);
    hudCanvas->AddComponent<Eng::Canvas>()->SetSortingOrder(kHudSortingOrder);
    hudCanvas->AddComponent<Eng::CanvasScaler>();
    Eng::GameObject* dialogCanvas = Eng::CreateUIObject("BattleDialogCanvas");
    dialogCanvas->SetActive(false);
    dialogCanvas->AddComponent<Eng::Canvas>()->SetSortingOrder(kDialogSortingOrder);
    dialogCanvas->AddComponent<Eng::CanvasScaler>();
    Containers containers = AddContainers(hudCanvas->transform(), dialogCanvas->transform());

    // The in-battle screen, placed under the screen container so that it enters at start; it
    // takes no press itself, only its controls do.
    Eng::GameObject* screenGo = Eng::CreateUIObject("IngameScreen", &containers.screens->transform());
    Stretch(*screenGo);
    screenGo->AddComponent<Eng::CanvasGroup>();
    Eng::Transform& screen = screenGo->transform();
    AddTimer(screen, std::move(time));
    AddShotDownBanner(screen);
    auto* ingame = screenGo->AddComponent<IngameScreen>();
    ingame->btnSetting = AddSettingsButton(screen);
    AddLockToggle(screen, *ingame);
    AddMiniMap(screen, data);

    hudCanvas->SetActive(true);
    dialogCanvas->SetActive(true);
}


} // namespace Content
