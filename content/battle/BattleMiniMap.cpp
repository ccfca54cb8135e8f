/*
 * Draws the battlefield as a small side view in a panel that starts hidden, and marks artillery on
 * it with icons. AddMiniMap works out the world area once from the scene data and uses it for the
 * panel's size, the ground strip and the renderer's origin and size, so that these agree.
 * AddMiniMapItem gives a gun an icon for its working and its wrecked state, looked up by the keys
 * RegisterMiniMapIcons registers. A gun's side is read from its layer.
 */
#include "content/battle/BattleMiniMap.h"

#include "content/battle/BattleLook.h"
#include "content/battle/HudShapes.h"
#include "content/ui/UiLook.h"
#include "content/ui/WidgetLook.h"
#include "src/battle/ammunition/WeaponController.h"
#include "src/battle/hud/MiniMapItem.h"
#include "src/battle/hud/MiniMapRenderer.h"
#include "src/battle/hud/MiniMapView.h"
#include "src/battle/hud/OpenPanelButton.h"
#include "src/ui/widgets/UIDragItem.h"

#include "engine/assets/Assets.h"
#include "engine/ui/UI.h"

namespace Content {

namespace {

namespace Hud = MorvaGames::Velk21::IngameUICommon;
using namespace UiLook;
using namespace HudShapes;

// The mini-map's sky.
constexpr Eng::Color kMapSky = Eng::Color::Hex(0x6F8797);

// A small side view of a gun: a wheel under a barrel raised towards the gun's front (+x, so an
// enemy gun's mirrored pose turns it), wrecked guns dark with a red cross.
void BuildGunIcon(Eng::GameObject& root, BattleSide side, bool wrecked) {
    root.transformAs<Eng::RectTransform>()->SetSizeDelta({32, 32});
    const BattleLook::SidePalette& palette = BattleLook::Palette(side);
    const Eng::Color body = wrecked ? kMuted : palette.light;
    Shape("Backdrop", root.transform(), {32, 32}, {0, 0}, Disc(), Eng::Color(0, 0, 0, 0.45f));
    Shape("Barrel", root.transform(), {24, 6}, {5, 4}, Panel(), body, 35);
    Shape("Wheel", root.transform(), {14, 14}, {-3, -6}, Disc(), body);
    // A working gun is finished here; a wreck also gets two 26 by 5 bars, turned 45 degrees either
    // way.
    if (!wrecked) return;
    Shape("CrossA", root.transform(), {26, 5}, {0, 0}, Panel(), kDanger, 45);
    Shape("CrossB", root.transform(), {26, 5}, {0, 0}, Panel(), kDanger, -45);
}

// The mini-map area of the battle: what the camera can be dragged to show, with the ground near
// the lower edge.
struct MapArea {
    // In world units, origin being the lower left corner: a world point p lies (p - origin) *
    // kMiniMapScale from the map's lower left corner.
    Eng::Vec2 origin, size;
};
MapArea MiniMapArea(const BattleSceneData& data) {
    // cameraSize is half the height of the view, so a size of 9 shows 16 units to either side at
    // 16:9. The bounds hold for the camera's centre, hence the extra half view beyond both of
    // them.
    const float halfWidth = data.cameraSize * 16.0f / 9.0f;
    const float left = data.cameraMinBounds.x - halfWidth;
    const float right = data.cameraMaxBounds.x + halfWidth;
    // The height is fixed: 40 units with the ground's surface 4 above the lower edge, which
    // kMiniMapScale turns into a map 96 high.
    return {{left, data.groundTopY - 4.0f}, {right - left, 40.0f}};
}

// A needle: a tall thin bar with a knob on top, dragged sideways along the map.
UIDragItem* Needle(const std::string& name, Eng::RectTransform& map, float x, Eng::Color color) {
    // On a map 96 high the needle is 136 tall and, raised by 14, runs from 6 below the map to 34
    // above it. That puts the 30 high knob wholly above the map, clear of the icons.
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

} // namespace

void AddMiniMap(Eng::Transform& screen, const BattleSceneData& data) {
    const MapArea area = MiniMapArea(data);
    const Eng::Vec2 mapSize = area.size * kMiniMapScale;
    // The extra 180 makes room for the title and the distance text. In a panel 276 high, measured
    // from its centre, the needles reach from -70 to 66, between the distance text's upper edge at
    // -86 and the title's lower edge at 82.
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
    // With the surface 4 units above the origin this is 9.6. The earth is centred at half of that
    // so that it starts on the map's lower edge, and the grass strip straddles the surface.
    const float groundTop = (data.groundTopY - area.origin.y) * kMiniMapScale;
    Eng::GameObject* ground = Anchored("Ground", *mapRect, {0.5f, 0}, {mapSize.x, groundTop}, {0, groundTop / 2});
    Fill(*ground, Panel(), BattleLook::kEarth, false);
    Eng::GameObject* grass = Anchored("Grass", *mapRect, {0.5f, 0}, {mapSize.x, 4}, {0, groundTop});
    Fill(*grass, Panel(), BattleLook::kGrass, false);
    // Exactly as large as the map, so that the renderer, which gets this rect with the area's
    // origin and size, places icons at the scale the ground is drawn in.
    Eng::GameObject* icons = Element("Icons", *mapRect, mapSize);
    auto* iconRect = icons->transformAs<Eng::RectTransform>();

    // The needles start a third of the map apart. For an area 120 units wide that is 96 map units
    // or 40 world units, and both scales make it 200 m.
    UIDragItem* red = Needle("NeedleRed", *mapRect, -mapSize.x / 6, kDanger);
    UIDragItem* blue = Needle("NeedleBlue", *mapRect, mapSize.x / 6, Eng::Color::Hex(0x4F86C6));
    Eng::GameObject* distanceGo = Element("TxtDistance", panel->transform(), {300, 44}, {0, -panelSize.y / 2 + 30});
    Eng::Text* distance = Label("Text", distanceGo->transform(), {300, 44}, {0, 0}, "", kBodySize, kText, true);

    // A child of the screen and not of the panel, so that hiding the panel does not also switch
    // off the opener that has to show it again.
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

void AddMiniMapItem(Eng::GameObject& gun) {
    // Makes a repeated call harmless: a copy of a template that already carries its item does not
    // get a second one.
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
// Key and arguments must agree in each pair, since AddMiniMapItem chooses the icon by its key
// alone.
void RegisterMiniMapIcons() {
    Eng::Assets::RegisterTemplateWith<Eng::RectTransform>(
        kMiniMapIconAllyKey, [](Eng::GameObject& root) { BuildGunIcon(root, BattleSide::Ally, false); });
    Eng::Assets::RegisterTemplateWith<Eng::RectTransform>(
        kMiniMapIconAllyWreckedKey, [](Eng::GameObject& root) { BuildGunIcon(root, BattleSide::Ally, true); });
    Eng::Assets::RegisterTemplateWith<Eng::RectTransform>(
        kMiniMapIconEnemyKey, [](Eng::GameObject& root) { BuildGunIcon(root, BattleSide::Enemy, false); });
    Eng::Assets::RegisterTemplateWith<Eng::RectTransform>(
        kMiniMapIconEnemyWreckedKey, [](Eng::GameObject& root) { BuildGunIcon(root, BattleSide::Enemy, true); });
}

} // namespace Content
