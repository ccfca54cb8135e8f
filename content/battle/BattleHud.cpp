#include "content/battle/BattleHud.h"

#include "content/Content.h"
#include "content/battle/BattleLook.h"
#include "content/ui/DialogContent.h"
#include "content/ui/UiLook.h"
#include "content/ui/UiTransitions.h"
#include "content/ui/WidgetLook.h"
#include "src/battle/ammunition/WeaponController.h"
#include "src/battle/hud/IngameScreen.h"
#include "src/battle/hud/IngameSetting.h"
#include "src/battle/hud/IngameToastShotDownEventController.h"
#include "src/battle/hud/MiniMapItem.h"
#include "src/battle/hud/MiniMapRenderer.h"
#include "src/battle/hud/MiniMapView.h"
#include "src/battle/hud/OpenPanelButton.h"
#include "src/battle/hud/UITimer.h"
#include "src/core/language/LangSetting.h"
#include "src/core/sound/SoundSetting.h"
#include "src/ui/dialogs/AlertContainer.h"
#include "src/ui/dialogs/Modal.h"
#include "src/ui/dialogs/ModalContainer.h"
#include "src/ui/screens/ScreenContainer.h"
#include "src/ui/widgets/UIDragItem.h"

#include "engine/assets/Assets.h"
#include "engine/ui/UI.h"

namespace Content {

namespace {

namespace UI = MorvaGames::Core::UINavigator;
namespace Hud = MorvaGames::Velk21::IngameUICommon;
using MorvaGames::InGameCommon::UIElement::IngameScreen;
using namespace UiLook;

// Sorting of the two canvases: the screen over the gun controls (0) and under the intro and
// phase banner (10); the dialogs over everything of the battle.
constexpr int kHudSortingOrder = 5;
constexpr int kDialogSortingOrder = 20;
// Canvas units (1920 x 1080 reference): the round buttons of the right column and the margin.
constexpr float kRoundButton = 88;
constexpr float kMargin = 24;
constexpr Eng::Vec2 kModalSize{800, 640};
constexpr float kOverlayFade = 0.15f;
// The mini-map's sky.
constexpr Eng::Color kMapSky = Eng::Color::Hex(0x6F8797);

void Stretch(Eng::GameObject& go) {
    auto* rect = go.transformAs<Eng::RectTransform>();
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    rect->SetAnchoredPosition({0, 0});
}

// A UI child anchored at `anchor` of its parent (0..1), `size` units, offset `at`.
Eng::GameObject* Anchored(const std::string& name, Eng::Transform& parent, Eng::Vec2 anchor, Eng::Vec2 size, Eng::Vec2 at) {
    Eng::GameObject* go = Eng::CreateUIObject(name, &parent);
    auto* rect = go->transformAs<Eng::RectTransform>();
    rect->SetAnchors(anchor, anchor);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(at);
    return go;
}

Eng::Image* Fill(Eng::GameObject& go, Eng::Sprite* sprite, Eng::Color color, bool hit) {
    auto* image = go.AddComponent<Eng::Image>();
    image->SetSprite(sprite);
    image->SetColor(color);
    image->SetRaycastTarget(hit);
    return image;
}

// A shape of the glyphs drawn on the buttons (not a ray-cast target).
Eng::Image* Shape(const std::string& name, Eng::Transform& parent, Eng::Vec2 size, Eng::Vec2 at, Eng::Sprite* sprite,
                  Eng::Color color, float angle = 0) {
    Eng::GameObject* go = Element(name, parent, size, at);
    if (angle != 0) go->transform().SetLocalRotation(Eng::Quat::Euler(0, 0, angle));
    return Fill(*go, sprite, color, false);
}

// A round dark button of the right column with its edge; the glyph is drawn by the caller.
Eng::Button* RoundButton(const std::string& name, Eng::Transform& parent, Eng::Vec2 at) {
    Eng::GameObject* go = Anchored(name, parent, {1, 1}, {kRoundButton, kRoundButton}, at);
    Fill(*go, Disc(), kPanelEdge, true);
    Shape("Face", go->transform(), {kRoundButton - 8, kRoundButton - 8}, {0, 0}, Disc(), kPanel);
    return go->AddComponent<Eng::Button>();
}

// ---- mini-map icons ----------------------------------------------------------------------

// A small side view of a gun: a wheel under a barrel raised towards the gun's front (+x, so an
// enemy gun's mirrored pose turns it), wrecked guns dark with a red cross.
void BuildGunIcon(Eng::GameObject& root, BattleSide side, bool wrecked) {
    root.transformAs<Eng::RectTransform>()->SetSizeDelta({32, 32});
    const BattleLook::SidePalette& palette = BattleLook::Palette(side);
    const Eng::Color body = wrecked ? kMuted : palette.light;
    Shape("Backdrop", root.transform(), {32, 32}, {0, 0}, Disc(), Eng::Color(0, 0, 0, 0.45f));
    Shape("Barrel", root.transform(), {24, 6}, {5, 4}, Panel(), body, 35);
    Shape("Wheel", root.transform(), {14, 14}, {-3, -6}, Disc(), body);
    if (!wrecked) return;
    Shape("CrossA", root.transform(), {26, 5}, {0, 0}, Panel(), kDanger, 45);
    Shape("CrossB", root.transform(), {26, 5}, {0, 0}, Panel(), kDanger, -45);
}

// ---- the in-battle settings modal ----------------------------------------------------------

// A horizontal slider: a rounded track, the brass fill up to the value and a round handle.
Eng::Slider* VolumeSlider(Eng::Transform& parent, const std::string& name, Eng::Vec2 at) {
    Eng::GameObject* go = Element(name, parent, {420, 40}, at);
    Fill(*go, Panel(), Eng::Color(0, 0, 0, 0), true); // the drag area
    Shape("Track", go->transform(), {420, 12}, {0, 0}, Panel(), kMuted);
    Eng::GameObject* fill = Element("Fill", go->transform(), {0, 12});
    Fill(*fill, Panel(), kAccent, false);
    Eng::GameObject* handle = Element("Handle", go->transform(), {36, 36});
    Fill(*handle, Disc(), kText, false);
    auto* slider = go->AddComponent<Eng::Slider>();
    slider->SetFillRect(fill->transformAs<Eng::RectTransform>());
    slider->SetHandleRect(handle->transformAs<Eng::RectTransform>());
    return slider;
}

// A row label of the modal, left-aligned, in the selected language.
void RowLabel(Eng::Transform& parent, const std::string& key, Eng::Vec2 at) {
    Eng::GameObject* go = Element("Label_" + key, parent, {240, 48}, at);
    Eng::Text* text = WidgetLook::LocalisedLabel(*go, key, kBodySize, kText);
    text->SetAlignment(Eng::TextAnchor::MiddleLeft);
}

// "prefab_ingame_setting_modal": the three volume sliders, the language list and the way back
// to the home scene, on a rounded panel with a close button.
void BuildIngameSettingModal(Eng::GameObject& root) {
    root.transformAs<Eng::RectTransform>()->SetSizeDelta(kModalSize);
    root.AddComponent<Eng::CanvasGroup>();
    Fill(root, Panel(kModalSize, 24), kPanelEdge, true);
    Shape("Face", root.transform(), kModalSize - Eng::Vec2{16, 16}, {0, 0}, Panel(kModalSize - Eng::Vec2{16, 16}, 20), kPanel);

    auto* modal = root.AddComponent<UI::Modal>();
    Eng::GameObject* title = Element("Title", root.transform(), {600, 64}, {0, 256});
    modal->titleTxt = WidgetLook::LocalisedLabel(*title, "settings_str", kTitleSize, kAccent);
    modal->titleTxt->SetBold(true);
    Eng::Button* close = TextButton("BtnClose", root.transform(), {64, 64}, {kModalSize.x / 2 - 56, kModalSize.y / 2 - 56},
                                    "", kMuted, kText, nullptr);
    Shape("CrossA", close->transform(), {36, 6}, {0, 0}, Panel(), kText, 45);
    Shape("CrossB", close->transform(), {36, 6}, {0, 0}, Panel(), kText, -45);
    modal->closeBtn = close;
    modal->animationTransition.ShowAnimation = UiTransitions::PopIn();
    modal->animationTransition.HideAnimation = UiTransitions::PopOut();

    // Volumes.
    const float labelX = -250, controlX = 130;
    auto* sound = root.AddComponent<SoundSetting>();
    const char* keys[] = {"sfx_str", "music_str", "voice_str"};
    SoundSetting::SliderGroupSoundSetting* groups[] = {&sound->sliderSFX, &sound->sliderMusic, &sound->sliderVoice};
    for (int i = 0; i < 3; ++i) {
        const float y = 150 - 88.0f * static_cast<float>(i);
        RowLabel(root.transform(), keys[i], {labelX, y});
        groups[i]->slider = VolumeSlider(root.transform(), std::string("Slider_") + keys[i], {controlX, y});
    }

    // Language.
    const float langY = -114;
    RowLabel(root.transform(), "language_str", {labelX, langY});
    Eng::GameObject* dropGo = Element("DropdownLang", root.transform(), {420, 64}, {controlX, langY});
    Fill(*dropGo, Panel({420, 64}, 12), kButton, true);
    Eng::Text* caption = Label("Caption", dropGo->transform(), {340, 56}, {-20, 0}, "", kBodySize, kText);
    caption->SetAlignment(Eng::TextAnchor::MiddleLeft);
    Label("Arrow", dropGo->transform(), {40, 56}, {180, 0}, "\u25BC", 24, kAccent);
    auto* dropdown = dropGo->AddComponent<Eng::Dropdown>();
    dropdown->SetCaptionText(caption);
    dropdown->itemHeight = 56;
    dropdown->itemFontSize = kBodySize;
    dropdown->listColor = kPanelEdge;
    dropdown->itemColor = kPanel;
    dropdown->selectedItemColor = kButton;
    dropdown->itemTextColor = kText;
    root.AddComponent<MorvaGames::LangSetting>()->dropdownLang = dropdown;

    // Back to the home scene, in the danger colour: the items brought are lost.
    Eng::GameObject* backGo = Element("BtnBackToMenu", root.transform(), {420, 80}, {0, -236});
    Fill(*backGo, Panel({420, 80}, 12), kDanger, true);
    WidgetLook::LocalisedLabel(*Element("Label", backGo->transform(), {400, 72}), "back_to_menu_str", kButtonSize, kText)
        ->SetBold(true);
    root.AddComponent<Hud::IngameSetting>()->btnBackToMenu = backGo->AddComponent<Eng::Button>();
}

// ---- the battle screen ---------------------------------------------------------------------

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

// The mini-map area of the battle: what the camera can be dragged to show, with the ground near
// the lower edge.
struct MapArea {
    Eng::Vec2 origin, size;
};
MapArea MiniMapArea(const BattleSceneData& data) {
    const float halfWidth = data.cameraSize * 16.0f / 9.0f;
    const float left = data.cameraMinBounds.x - halfWidth;
    const float right = data.cameraMaxBounds.x + halfWidth;
    return {{left, data.groundTopY - 4.0f}, {right - left, 40.0f}};
}

// A needle: a tall thin bar with a knob on top, dragged sideways along the map.
UIDragItem* Needle(const std::string& name, Eng::RectTransform& map, float x, Eng::Color color) {
    const float height = map.sizeDelta().y + 40;
    Eng::GameObject* go = Element(name, map, {44, height}, {x, 14});
    Fill(*go, Panel(), Eng::Color(0, 0, 0, 0), true); // the grip
    Shape("Bar", go->transform(), {6, height - 20}, {0, -10}, Panel(), color);
    Shape("Knob", go->transform(), {30, 30}, {0, height / 2 - 15}, Disc(), color);
    auto* drag = go->AddComponent<UIDragItem>();
    drag->dragObj = go->transformAs<Eng::RectTransform>();
    drag->isEffectUIDrag = true;
    drag->dragType = DragType::MOVE;
    drag->dirType = DirHVType::HORIZONTAL;
    drag->limitOnCanvas = true;
    drag->canvas = &map;
    return drag;
}

// The mini-map: a button under the settings opens a panel across the top with the gun icons,
// the two needles and the distance between them.
void AddMiniMap(Eng::Transform& screen, const BattleSceneData& data) {
    const MapArea area = MiniMapArea(data);
    const Eng::Vec2 mapSize = area.size * kMiniMapScale;
    const Eng::Vec2 panelSize{mapSize.x + 2 * kMargin, mapSize.y + 180};

    Eng::Button* open = RoundButton("BtnMiniMap", screen, {-(kMargin + kRoundButton / 2), -(kMargin + kRoundButton * 1.5f + 16)});
    // The glyph is the map in small: a framed strip of sky over the ground, a gun of each side.
    Shape("Frame", open->transform(), {52, 38}, {0, 0}, Panel(), kText);
    Shape("Sky", open->transform(), {44, 30}, {0, 0}, Panel(), kMapSky);
    Shape("Ground", open->transform(), {44, 9}, {0, -10.5f}, Panel(), BattleLook::kEarth);
    Shape("Ally", open->transform(), {10, 10}, {-12, -4}, Disc(), BattleLook::Palette(BattleSide::Ally).light);
    Shape("Enemy", open->transform(), {10, 10}, {12, -4}, Disc(), BattleLook::Palette(BattleSide::Enemy).light);

    Eng::GameObject* panel = Anchored("MiniMapPanel", screen, {0.5f, 1}, panelSize, {0, -(250 + panelSize.y / 2)});
    auto* view = panel->AddComponent<Eng::CanvasGroup>();
    Fill(*panel, Panel(panelSize, 20), Eng::Color(kPanel.r, kPanel.g, kPanel.b, 0.92f), true);
    WidgetLook::LocalisedLabel(*Element("Title", panel->transform(), {400, 48}, {0, panelSize.y / 2 - 32}), "minimap_str",
                               kBodySize, kAccent)
        ->SetBold(true);
    Eng::Button* close = TextButton("BtnClose", panel->transform(), {52, 52}, {panelSize.x / 2 - 42, panelSize.y / 2 - 42},
                                    "", kMuted, kText, nullptr);
    Shape("CrossA", close->transform(), {30, 5}, {0, 0}, Panel(), kText, 45);
    Shape("CrossB", close->transform(), {30, 5}, {0, 0}, Panel(), kText, -45);

    // The map: sky, and the ground's surface at its height in the area.
    Eng::GameObject* mapGo = Element("Map", panel->transform(), mapSize, {0, -16});
    Fill(*mapGo, Panel(), kMapSky, false);
    auto* mapRect = mapGo->transformAs<Eng::RectTransform>();
    const float groundTop = (data.groundTopY - area.origin.y) * kMiniMapScale;
    Eng::GameObject* ground = Anchored("Ground", *mapRect, {0.5f, 0}, {mapSize.x, groundTop}, {0, groundTop / 2});
    Fill(*ground, Panel(), BattleLook::kEarth, false);
    Eng::GameObject* grass = Anchored("Grass", *mapRect, {0.5f, 0}, {mapSize.x, 4}, {0, groundTop});
    Fill(*grass, Panel(), BattleLook::kGrass, false);
    Eng::GameObject* icons = Element("Icons", *mapRect, mapSize);
    auto* iconRect = icons->transformAs<Eng::RectTransform>();

    UIDragItem* red = Needle("NeedleRed", *mapRect, -mapSize.x / 6, kDanger);
    UIDragItem* blue = Needle("NeedleBlue", *mapRect, mapSize.x / 6, Eng::Color::Hex(0x4F86C6));
    Eng::GameObject* distanceGo = Element("TxtDistance", panel->transform(), {300, 44}, {0, -panelSize.y / 2 + 30});
    Eng::Text* distance = Label("Text", distanceGo->transform(), {300, 44}, {0, 0}, "", kBodySize, kText, true);

    Eng::GameObject* controls = Eng::CreateUIObject("MiniMapControls", &screen);
    auto* renderer = controls->AddComponent<Hud::MiniMapRenderer>();
    renderer->mapRect = iconRect;
    renderer->worldOrigin = {area.origin.x, area.origin.y, 0};
    renderer->worldSize = area.size;
    auto* opener = controls->AddComponent<Hud::OpenPanelButton>();
    opener->panelType = Hud::InGamePanelType::MiniMap;
    opener->buttonOpen = open;
    opener->view = view;
    opener->isShowOnInit = false;
    panel->SetActive(false); // placed hidden, as isShowOnInit says
    auto* miniMap = panel->AddComponent<Hud::MiniMapView>();
    miniMap->btnClose = close;
    miniMap->openPanelButton = opener;
    miniMap->needleRed = red;
    miniMap->needleBlue = blue;
    miniMap->txtDistance = distance;
}

// A mini-map item on a gun (a template or a placed copy) that has none, with the icons of its
// side.
void AddMiniMapItem(Eng::GameObject& gun) {
    if (gun.GetComponent<Hud::MiniMapItem>()) return;
    auto* controller = gun.GetComponent<MorvaGames::Velk43::Ammunition::WeaponController>();
    // Artillery pieces only: the soldiers' small arms stay off the map.
    if (!controller || (gun.layer() != BattleLayers::AllyGun && gun.layer() != BattleLayers::EnemyGun)) return;
    const bool enemy = gun.layer() == BattleLayers::EnemyGun;
    auto* item = gun.AddComponent<Hud::MiniMapItem>();
    item->weaponController = controller;
    item->miniMapRegisterAlive = {&gun.transform(),
                                  Eng::Assets::GetTemplate(enemy ? kMiniMapIconEnemyKey : kMiniMapIconAllyKey)};
    item->miniMapRegisterDead = {&gun.transform(),
                                 Eng::Assets::GetTemplate(enemy ? kMiniMapIconEnemyWreckedKey : kMiniMapIconAllyWreckedKey)};
}

} // namespace

void RegisterBattleHudContent() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    Eng::Assets::RegisterTemplateWith<Eng::RectTransform>(kIngameSettingModalKey, &BuildIngameSettingModal);
    Eng::Assets::RegisterTemplateWith<Eng::RectTransform>(
        kMiniMapIconAllyKey, [](Eng::GameObject& root) { BuildGunIcon(root, BattleSide::Ally, false); });
    Eng::Assets::RegisterTemplateWith<Eng::RectTransform>(
        kMiniMapIconAllyWreckedKey, [](Eng::GameObject& root) { BuildGunIcon(root, BattleSide::Ally, true); });
    Eng::Assets::RegisterTemplateWith<Eng::RectTransform>(
        kMiniMapIconEnemyKey, [](Eng::GameObject& root) { BuildGunIcon(root, BattleSide::Enemy, false); });
    Eng::Assets::RegisterTemplateWith<Eng::RectTransform>(
        kMiniMapIconEnemyWreckedKey, [](Eng::GameObject& root) { BuildGunIcon(root, BattleSide::Enemy, true); });
}

void BuildBattleHud(const BattleSceneData& data, const BattleSceneObjects& scene,
                    std::shared_ptr<MorvaGames::EntitySystem::GameDataSO> time) {
    RegisterBattleHudContent();
    // Every gun shows on the mini-map: those placed in the scene and those the phases spawn.
    for (const std::string& weapon : BattleWeaponNames())
        if (Eng::GameObject* tpl = Eng::Assets::GetTemplate(WeaponTemplateKey(weapon))) AddMiniMapItem(*tpl);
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
