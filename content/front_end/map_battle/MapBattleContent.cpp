/*
 * Builds the campaign map screen: a drawn map with a flag for each battle, a scrolling grid of
 * battles, a detail sheet over the grid and a row of difficulty toggles. The flags, battle
 * pictures and aim ring are computed here and kept in statics, so they are made once.
 * BuildMapBattleScreen creates the screen and the aim controller first, since the other builders
 * fill in their fields. The components are gathered in a list along the way and given to the scope
 * at the end. Battle ids run from 1 in the order of kAnchors, which links map, pictures and grid.
 */
#include "content/front_end/map_battle/MapBattleContent.h"

#include "content/Content.h"
#include "content/front_end/FrontLook.h"
#include "content/ui/UiLook.h"
#include "content/ui/CurrencyContent.h"

#include "src/core/language/LocalizeStrEvent.h"
#include "src/front_end/map_battle/CampaignHardToggle.h"
#include "src/front_end/map_battle/MapBattleScreen.h"
#include "src/game_data/report_views/ItemSprites.h"
#include "src/game_data/startup/CommonScope.h"

#include "engine/assets/Assets.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/ToggleGroup.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Content {

namespace {
using FrontLook::Stretch;
using FrontLook::Fill;
using FrontLook::Localise;
namespace UI = MorvaGames::Core::UINavigator;
using namespace UiLook;
using namespace Velk21::MapBattle;

// The map spans x from -920 to 120 and the grid from 204 to 884, with the same height and centre
// line. The sheet has the grid's size and is placed at the grid's position, so it covers the grid
// exactly.
constexpr Eng::Vec2 kMapSize{1040, 840};
constexpr Eng::Vec2 kMapAt{-400, -60};
constexpr Eng::Vec2 kGridSize{680, 840};
constexpr Eng::Vec2 kGridAt{544, -60};
constexpr Eng::Vec2 kCellSize{320, 176};
constexpr Eng::Vec2 kSheetSize{680, 840};

// Where each battle sits on the drawn map, in campaign order (a road from the south-west coast
// up to the command bunker in the north-east).
constexpr std::array<Eng::Vec2, 11> kAnchors{{{-400, -300}, {-260, -220}, {-320, -80}, {-160, -20}, {-40, -160},
                                             {100, -60}, {20, 80}, {180, 160}, {320, 40}, {260, 260}, {400, 320}}};

// Each battle's picture in the grid: a strip of its country, hills under a sky of the battle's
// hour, drawn in pixels with a shape of its own.
constexpr int kPictureW = 144, kPictureH = 50;
// Declared ahead because BattlePicture uses it before its definition further down.
uint32_t Pack(Eng::Color c);
Eng::Sprite* BattlePicture(int id) {
    std::vector<uint32_t> pixels(static_cast<size_t>(kPictureW * kPictureH));
    // Battle 1 gives 0, battle 6 gives 0.5 and battle 11 gives 1. The divisor is the number of
    // battles less one, so a longer campaign needs a larger one.
    const float hour = static_cast<float>(id - 1) / 10.0f; // morning to night along the campaign
    const Eng::Color skyTop = Eng::Color::Lerp(Eng::Color::Hex(0x6E8FA8), Eng::Color::Hex(0x1E2438), hour);
    const Eng::Color skyLow = Eng::Color::Lerp(Eng::Color::Hex(0xD9C7A0), Eng::Color::Hex(0x8A5A3C), hour);
    const Eng::Color farHill = Eng::Color::Hex(0x56603F), nearHill = Eng::Color::Hex(0x38422A);
    // Shifts the waves of both ridges by the battle's id, so neighbouring battles get different
    // hills from the same formula.
    const float phase = 0.9f * static_cast<float>(id);
    for (int y = 0; y < kPictureH; ++y) {
        // Pixel rows run from the top down: y = 0 is the top row with h = 49, and y = 49 is the
        // bottom row with h = 0.
        const float h = static_cast<float>(kPictureH - 1 - y); // height above the bottom edge
        for (int x = 0; x < kPictureW; ++x) {
            const float fx = static_cast<float>(x);
            // The far ridge stays between 15 and 37 pixels high, as its two waves add at most 11
            // to either side of 26. The near one stays between 5 and 23.
            const float far = 26 + 7 * std::sin(fx * 0.045f + phase) + 4 * std::sin(fx * 0.11f + 2 * phase);
            const float near = 14 + 6 * std::sin(fx * 0.07f - phase) + 3 * std::cos(fx * 0.19f + phase);
            Eng::Color c = Eng::Color::Lerp(skyLow, skyTop, h / kPictureH);
            // Painted from back to front: the near hill is tested last and so replaces the far
            // hill where both cover a pixel.
            if (h < far) c = farHill;
            if (h < near) c = nearHill;
            pixels[static_cast<size_t>(y * kPictureW + x)] = Pack(c);
        }
    }
    return Eng::Sprite::MakeImage("map_battle_picture_" + std::to_string(id), kPictureW, kPictureH, std::move(pixels));
}

std::shared_ptr<MapBattleImageConfig> BattlePictures() {
    // Built on the first call and shared by later ones. The config stores a sprite key for each
    // battle rather than a picture, so the sprite is registered under that key in the same step.
    static std::shared_ptr<MapBattleImageConfig> config = [] {
        auto c = std::make_shared<MapBattleImageConfig>();
        for (int id = 1; id <= static_cast<int>(kAnchors.size()); ++id) {
            const std::string key = "map_battle_picture_" + std::to_string(id);
            ItemSprites::Register(key, BattlePicture(id));
            c->mapBattleImages.push_back({static_cast<IDMapBattle>(id), key});
        }
        return c;
    }();
    return config;
}

// One grid cell: the flag picture, the name and the status icons.
Eng::GameObject* BuildCell() {
    Eng::GameObject* cell = Eng::Assets::CreateTemplateWith<Eng::RectTransform>("map_battle_cell");
    cell->transformAs<Eng::RectTransform>()->SetSizeDelta(kCellSize);
    Fill(*cell, kPanel);
    auto* view = cell->AddComponent<ItemBattleView>();
    view->btnOpenDetailBattle = cell->AddComponent<Eng::Button>();
    Eng::GameObject* flag = Element("Flag", cell->transform(), {288, 100}, {0, 22});
    auto* status = cell->AddComponent<ItemStatusBattleView>();
    status->imgFlag = Fill(*flag, Eng::Color::white());
    status->mapBattleImageConfig = BattlePictures();
    // The same image serves as picture and as greyscale target, so a status that asks for grey
    // changes the battle's picture and not the icon.
    status->grayscaleEffect = status->imgFlag;
    view->itemStatusBattleView = status;
    view->txtNameBattle = Label("Name", cell->transform(), {300, 40}, {0, -58}, "", kBodySize, kText, true);
    struct Icon {
        MapBattlePlayStatus status;
        Eng::Color colour;
        Eng::Sprite* sprite;
        bool grey;
    };
    const Icon icons[] = {{MapBattlePlayStatus::CommingSoon, kTextDim, Disc(), true},
                          {MapBattlePlayStatus::Locked, kDanger, Disc(), true},
                          {MapBattlePlayStatus::Unlocked, kAccent, Disc(), false},
                          {MapBattlePlayStatus::Won, kWarning, Star(), false}};
    // The icons lie on one spot in the cell's top right corner, so they can be read only when a
    // single one is showing. Each is listed with its status and with whether the picture turns
    // grey for it.
    for (const Icon& icon : icons) {
        Eng::GameObject* go = Element(std::string(EnumName(icon.status)), cell->transform(), {40, 40}, {128, 52});
        Fill(*go, icon.colour, icon.sprite);
        status->dataSprites.push_back({icon.status, go, icon.grey});
    }
    return cell;
}

// Packs a colour as red, green, blue, alpha from the highest byte to the lowest. {1, 0.5, 0, 1}
// becomes 0xFF8000FF, as 127.5 rounds up to 128. The clamp keeps a value outside 0 to 1 from
// spilling into the neighbouring channel.
uint32_t Pack(Eng::Color c) {
    auto b = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return (b(c.r) << 24) | (b(c.g) << 16) | (b(c.b) << 8) | b(c.a);
}

// Even-odd test: counts the edges that a ray from the point towards larger x crosses, and an odd
// count means inside. An empty polygon gives false, because the loop does not run.
bool InPolygon(const std::vector<Eng::Vec2>& poly, float x, float y) {
    bool inside = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        // True only when the edge's ends lie on different sides of the ray. That also rules out
        // horizontal edges, so the division below never has a zero divisor.
        if ((poly[i].y > y) != (poly[j].y > y) &&
            x < (poly[j].x - poly[i].x) * (y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
            inside = !inside;
    }
    return inside;
}

// The two marker flags, drawn in pixels: a red field with a yellow star, and three upright
// stripes of blue, white and red.
constexpr int kFlagW = 60, kFlagH = 40;
Eng::Sprite* StarFlag() {
    static Eng::Sprite* sprite = [] {
        std::vector<Eng::Vec2> star;
        // Ten corners, 36 degrees apart, alternate between radius 15 and 6. They start at -90
        // degrees, which points up because y grows downwards in the image.
        for (int i = 0; i < 10; ++i) {
            const float r = (i % 2 == 0) ? 15.0f : 6.0f;
            const float a = -1.5707963f + static_cast<float>(i) * 0.6283185f;
            // The extra 1.5 centres the star by its outline: its tip reaches 15 above the middle
            // but its lower points only about 12.1 below, so the margins become about 6.5 and 6.4.
            star.push_back({kFlagW / 2.0f + r * std::cos(a), kFlagH / 2.0f + 1.5f + r * std::sin(a)});
        }
        std::vector<uint32_t> pixels(static_cast<size_t>(kFlagW * kFlagH));
        // Each pixel is tested at its centre, hence the added 0.5, and stored row by row.
        for (int y = 0; y < kFlagH; ++y)
            for (int x = 0; x < kFlagW; ++x)
                pixels[static_cast<size_t>(y * kFlagW + x)] =
                    Pack(InPolygon(star, x + 0.5f, y + 0.5f) ? Eng::Color::Hex(0xFFDA3A) : Eng::Color::Hex(0xC8291E));
        return Eng::Sprite::MakeImage("flag_vietnam", kFlagW, kFlagH, std::move(pixels));
    }();
    return sprite;
}
Eng::Sprite* StripeFlag() {
    static Eng::Sprite* sprite = [] {
        std::vector<uint32_t> pixels(static_cast<size_t>(kFlagW * kFlagH));
        const Eng::Color stripes[3] = {Eng::Color::Hex(0x1F4E9C), Eng::Color::Hex(0xF2EEDC), Eng::Color::Hex(0xC8291E)};
        // Integer division picks the stripe: x from 0 to 19 gives 0, 20 to 39 gives 1 and 40 to 59
        // gives 2.
        for (int y = 0; y < kFlagH; ++y)
            for (int x = 0; x < kFlagW; ++x)
                pixels[static_cast<size_t>(y * kFlagW + x)] = Pack(stripes[x * 3 / kFlagW]);
        return Eng::Sprite::MakeImage("flag_france", kFlagW, kFlagH, std::move(pixels));
    }();
    return sprite;
}

Eng::Sprite* AimRing() {
    static Eng::Sprite* ring = [] {
        // Points are read in pairs, each pair being a separate line. This is why the end of one
        // ring segment is added again as the start of the next.
        std::vector<Eng::Vec2> ends;
        constexpr int kSegments = 32;
        for (int i = 0; i < kSegments; ++i) {
            const float a0 = 6.2831853f * static_cast<float>(i) / kSegments;
            const float a1 = 6.2831853f * static_cast<float>(i + 1) / kSegments;
            ends.push_back({40 * std::cos(a0), 40 * std::sin(a0)});
            ends.push_back({40 * std::cos(a1), 40 * std::sin(a1)});
        }
        // The ticks run from radius 30 to 48 and so cross the ring at 40. Their outer ends make
        // the drawing 96 across, the size of the marker that shows it.
        for (Eng::Vec2 d : {Eng::Vec2{1, 0}, Eng::Vec2{-1, 0}, Eng::Vec2{0, 1}, Eng::Vec2{0, -1}}) {
            ends.push_back({d.x * 30, d.y * 30});
            ends.push_back({d.x * 48, d.y * 48});
        }
        return Eng::Sprite::MakeLines("map_aim_ring", ends, 6, kAccent);
    }();
    return ring;
}

void RegisterFlagSprites() {
    // Without the flag catalogue there are no sprite keys to register under, so this leaves the
    // registry alone.
    const auto& flags = Catalogues().flagHoldConfig;
    if (!flags) return;
    ItemSprites::Register(flags->GetFlagSprite(CountryBattle::VietNam), StarFlag());
    ItemSprites::Register(flags->GetFlagSprite(CountryBattle::France), StripeFlag());
}

void BuildMap(Eng::GameObject& root, MapBattleAimController& aim) {
    Eng::GameObject* map = Element("Map", root.transform(), kMapSize, kMapAt);
    Fill(*map, kPanelDark);
    // Land masses and a river, drawn from discs and panels.
    Fill(*Element("LandWest", map->transform(), {620, 520}, {-180, -120}), kMuted, Disc());
    // Created in painting order: land, then river, anchors, overlay and marker, so that the later
    // ones lie on top.
    Fill(*Element("LandEast", map->transform(), {560, 480}, {220, 140}), kPanelEdge, Disc());
    Fill(*Element("River", map->transform(), {40, 760}, {60, 0}), Eng::Color::Hex(0x2E4A5C));
    const auto& catalogues = Catalogues();
    aim.flagHoldConfig = catalogues.flagHoldConfig;
    // The position in kAnchors gives the id: index 0 is battle 1. Reordering the array would move
    // battles on the map, and its length also sets how many battle pictures are made.
    for (size_t i = 0; i < kAnchors.size(); ++i) {
        const auto id = static_cast<IDMapBattle>(static_cast<int32_t>(i) + 1);
        // 54 by 36 keeps the 3 to 2 shape of the 60 by 40 flag. All anchors start with the striped
        // flag, and the controller receives the image along with id and transform.
        Eng::GameObject* anchor = Element("Anchor" + std::to_string(i + 1), map->transform(), {54, 36}, kAnchors[i]);
        aim.aimBattleConfigs.push_back({id, &anchor->transform(), Fill(*anchor, Eng::Color::white(), StripeFlag())});
    }
    Eng::GameObject* overlay = Element("AimOverlay", map->transform(), {160, 160});
    Fill(*overlay, Eng::Color(0.85f, 0.65f, 0.23f, 0.25f), Disc());
    aim.overlayAim = overlay->AddComponent<Eng::CanvasGroup>();
    // Overlay and marker start inactive, as no battle is aimed at yet; the controller holds what
    // it needs to show and place them.
    overlay->SetActive(false);
    Eng::GameObject* marker = Element("AimMarker", map->transform(), {96, 96});
    marker->AddComponent<Eng::CanvasGroup>();
    // A ring with four ticks, so the battle's flag stays visible inside it.
    Fill(*marker, Eng::Color::white(), AimRing());
    aim.txtAimNameBattle = Label("AimName", marker->transform(), {320, 40}, {0, 72}, "", kBodySize, kText, true);
    aim.aimMapBattle = &marker->transform();
    marker->SetActive(false);
}

// Builds the sheet and divides it between two owners: texts, lock icon and play button go to the
// aim controller, while the container and the toggle that opens the sheet go to the screen.
void BuildSheet(Eng::GameObject& root, MapBattleScreen& screen, MapBattleAimController& aim) {
    Eng::GameObject* sheets = Element("Sheets", root.transform(), {1920, 1080});
    Stretch(*sheets);
    auto* container = sheets->AddComponent<UI::DynamicSheetContainer>();
    container->canvas = sheets->transformAs<Eng::RectTransform>();
    // Allows the sheet's toggle to be off, so the container can have no sheet open at all.
    container->allowSwitchOff = true;
    container->sheetPosition = UI::ScreenPosition::RIGHT;
    Eng::GameObject* sheet = Element("DetailSheet", sheets->transform(), kSheetSize, kGridAt);
    Fill(*sheet, kPanel);
    aim.txtNameBattle = Label("Name", sheet->transform(), {600, 56}, {0, 340}, "", kTitleSize, kAccent, true);
    aim.txtDescriptionBattle = Label("Detail", sheet->transform(), {600, 480}, {0, 40}, "", kBodySize, kText);
    Eng::GameObject* lock = Element("Lock", sheet->transform(), {56, 56}, {-260, 340});
    aim.imgLockIcon = Fill(*lock, kDanger, Disc());
    Eng::Text* label = nullptr;
    aim.btnPlay = TextButton("Play", sheet->transform(), {280, 88}, {120, -340}, "", kAccent, kTextDark, &label);
    Localise(*label, "common_table", "play_str");
    // Reuses the label variable, so the play caption had to be localised before this call. The "X"
    // is left as it is in every language.
    Eng::Button* cancel = TextButton("Close", sheet->transform(), {200, 88}, {-180, -340}, "X", kMuted, kText, &label);
    // A one-unit object without a graphic: the toggle on it is there to be switched from code, not
    // to be tapped.
    Eng::GameObject* toggleObj = Element("SheetToggle", root.transform(), {1, 1});
    auto* toggle = toggleObj->AddComponent<Eng::Toggle>();
    // Closed until a battle is chosen: clear, and letting taps through to the grid below.
    auto* sheetGroup = sheet->AddComponent<Eng::CanvasGroup>();
    sheetGroup->SetAlpha(0);
    sheetGroup->SetBlocksRaycasts(false);
    container->sheets.push_back({sheet->transformAs<Eng::RectTransform>(), sheetGroup, toggle,
                                 UI::ScreenPosition::RIGHT, cancel});
    screen.sheetDetailBattle = container;
    screen.toggleSheetDetailBattle = toggle;
}

// Adds the difficulty toggles and appends each one's component to the caller's injection list, so
// it has to run before that list is handed to the scope.
void BuildToggles(Eng::GameObject& root, std::vector<Eng::Ref<Eng::Component>>& inject) {
    // Right of the back button, over the map.
    Eng::GameObject* row = Element("Difficulty", root.transform(), {900, 88}, {-330, 456});
    auto* group = row->AddComponent<Eng::ToggleGroup>();
    const std::array<BattleDiffType, 3> diffs{BattleDiffType::Normal, BattleDiffType::Hard, BattleDiffType::VeryHard};
    // The faces sit at x = -300, 0 and 300 and are 280 wide, which leaves 20 between them. The
    // same index gives the text keys, from "diff_1_str" to "diff_3_str", so the array's order must
    // match the texts.
    for (size_t i = 0; i < diffs.size(); ++i) {
        Eng::GameObject* face = Element("Diff" + std::to_string(i + 1), row->transform(), {280, 80},
                                        {-300.0f + 300.0f * static_cast<float>(i), 0});
        Fill(*face, kButton);
        Eng::Text* label = Label("Label", face->transform(), {280, 80}, {0, 0}, "", kButtonSize, kText, true);
        Localise(*label, "common_table", ("diff_" + std::to_string(i + 1) + "_str").c_str());
        auto* toggle = face->AddComponent<Eng::Toggle>();
        // The bar that marks the chosen difficulty spans y from -48 to -40, directly under the 80
        // high face.
        Eng::GameObject* mark = Element("On", face->transform(), {280, 8}, {0, -44});
        toggle->SetGraphic(Fill(*mark, kAccent));
        // The shared group makes the difficulties exclusive: switching one on switches the others
        // off.
        toggle->SetGroup(group);
        auto* hard = face->AddComponent<CampaignHardToggle>();
        hard->diffType = diffs[i];
        hard->toggleHard = toggle;
        inject.emplace_back(hard);
    }
}

void BuildMapBattleScreen(Eng::GameObject& root) {
    Stretch(root);
    Fill(root, kBackground);
    root.AddComponent<Eng::CanvasGroup>();
    auto* scope = root.AddComponent<CommonScope>();
    auto* screen = root.AddComponent<MapBattleScreen>();
    auto* aim = root.AddComponent<MapBattleAimController>();
    screen->mapBattleAimController = aim;
    Eng::Text* backLabel = nullptr;
    screen->btnsBack.emplace_back(TextButton("Back", root.transform(), {96, 80}, {-880, 456}, "<", kMuted, kText, &backLabel));

    BuildMap(root, *aim);

    Eng::GameObject* gridObj = Element("Grid", root.transform(), kGridSize, kGridAt);
    // Kept inactive while its components are added and wired, and switched on afterwards, so that
    // list and adapter first become active with template, sizes and references in place.
    gridObj->SetActive(false);
    Fill(*gridObj, kPanelDark);
    gridObj->AddComponent<Eng::RectMask2D>();
    aim->gridCanvasGroup = gridObj->AddComponent<Eng::CanvasGroup>();
    auto* scroll = gridObj->AddComponent<Eng::ScrollRect>();
    auto* content = Eng::CreateUIObject("Content", &gridObj->transform())->transformAs<Eng::RectTransform>();
    scroll->SetContent(content);
    auto* list = gridObj->AddComponent<Eng::RecyclingListView>();
    list->cellTemplate = BuildCell();
    // Two cells fill the width exactly: 12 + 320 + 16 + 320 + 12 = 680.
    list->cellsPerRow = 2;
    list->cellSize = kCellSize;
    list->spacing = {16, 16};
    list->padding = Eng::RectOffset{12, 12, 12, 12};
    auto* adapter = gridObj->AddComponent<BattleListAdapter>();
    adapter->grid = list;
    adapter->mapBattleScreen = screen;
    screen->battleListAdapter = adapter;
    gridObj->SetActive(true);

    // Built after the grid so that the sheet lies over it.
    BuildSheet(root, *screen, *aim);
    std::vector<Eng::Ref<Eng::Component>> inject{screen, aim, adapter};
    BuildToggles(root, inject);
    // The list is copied here, so whatever needs injection must have been added before this line.
    scope->_injectableComponents = inject;
    AddCurrencyCounters(root.transform(), kCountersTopRight);
}
} // namespace

// The flags are registered at this point and so need their catalogue loaded by now, whereas the
// battle pictures wait until the first cell is built.
void RegisterMapBattleContent() {
    RegisterFlagSprites();
    Eng::Assets::RegisterTemplateWith<Eng::RectTransform>(kMapBattleScreenKey, &BuildMapBattleScreen);
}

} // namespace Content
