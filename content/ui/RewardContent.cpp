/*
 * Builds the reward popup and its rows in code and draws the pictures that catalogue keys ask for.
 * RegisterRewardContent hands DrawIcon to IconSprites and the two builders to the asset registry.
 * Each builder adds components to the root it is given, makes the children and stores them in the
 * fields of the row or popup component. The popup also holds the row's template, found by key, so
 * the row is registered first.
 */
#include "content/ui/RewardContent.h"

#include "content/Content.h"
#include "content/ui/UiLook.h"
#include "content/ui/UiTransitions.h"

#include "src/game_data/economy/IconSprites.h"
#include "src/game_data/economy/reward/RewardModal.h"
#include "src/game_data/economy/reward/RewardViewItem.h"
#include "src/game_data/startup/CommonScope.h"

#include "engine/assets/Assets.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <cmath>
#include <map>
#include <numbers>
#include <string>
#include <vector>

namespace Content {

namespace {
using namespace UiLook;

constexpr Eng::Vec2 kPopupSize{640, 560};
// The width is also that of the popup's column, so the rows fill it from side to side.
constexpr Eng::Vec2 kRowSize{520, 88};
constexpr Eng::Vec2 kIconSize{72, 72};
constexpr Eng::Color kCoinGold = Eng::Color::Hex(0xE8B83A);
constexpr Eng::Color kStarYellow = Eng::Color::Hex(0xF4D35E);

// A five-pointed star of `diameter`, points up.
Eng::Sprite* Star(const std::string& name, float diameter) {
    std::vector<Eng::Vec2> points;
    for (int i = 0; i < 10; ++i) {
        // Even points are the tips at half the diameter, odd ones the notches at a fifth: a
        // diameter of 72 gives radii of 36 and 14.4.
        const float r = (i % 2 == 0 ? 0.5f : 0.2f) * diameter;
        // Starts at 90 degrees and turns 36 degrees a step, so ten points go round once and the
        // first tip stands upright.
        const float a = std::numbers::pi_v<float> / 2 + static_cast<float>(i) * std::numbers::pi_v<float> / 5;
        points.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return Eng::Sprite::MakePolygon(name, points, kStarYellow);
}

// The pictures named in the catalogues: stars, coins (a bigger coin for a bigger pack) and item
// tiles; each is made once and kept for the run.
Eng::Sprite* DrawIcon(const SpriteKey& key) {
    static std::map<std::string, Eng::Sprite*> drawn;
    if (auto it = drawn.find(key); it != drawn.end()) return it->second;
    Eng::Sprite* sprite = nullptr;
    // The order of the tests matters: star and pack keys also begin with "currency_", so the
    // general coin has to come after both.
    if (key == "currency_star") {
        sprite = Star(key, kIconSize.x);
    } else if (key.starts_with("currency_pack_")) {
        // The ending picks the diameter: "currency_pack_medium" gives 52, and an ending not listed
        // gives 72, the full icon size.
        const float size = key.ends_with("small") ? 40 : key.ends_with("medium") ? 52 : key.ends_with("large") ? 62 : 72;
        sprite = Eng::Sprite::MakeCircle(key, size, kCoinGold);
    } else if (key.starts_with("currency_")) {
        sprite = Eng::Sprite::MakeCircle(key, kIconSize.x * 0.8f, kCoinGold);
    } else if (key.starts_with("item_")) {
        sprite = Eng::Sprite::MakeRoundedRect(key, kIconSize, 12, kPanelEdge);
    }
    // A key that matches no prefix is stored as null too, so asking again returns null from the
    // map without going through the tests.
    drawn.emplace(key, sprite);
    return sprite;
}

// One row: the icon on the left, the name beside it, the amount on the right.
void BuildRewardRow(Eng::GameObject& root) {
    root.transformAs<Eng::RectTransform>()->SetSizeDelta(kRowSize);
    auto* back = root.AddComponent<Eng::Image>();
    back->SetSprite(Panel(kRowSize, 12));
    back->SetColor(kPanelEdge);
    auto* scope = root.AddComponent<CommonScope>();
    auto* row = root.AddComponent<RewardViewItem>();
    scope->_injectableComponents = {row};
    // The centre lies at -260 + 52 = -208, so the 72-wide icon starts 16 units inside the row's
    // left edge.
    Eng::GameObject* icon = Element("Icon", root.transform(), kIconSize, {-kRowSize.x / 2 + 52, 0});
    row->imgIconItem = icon->AddComponent<Eng::Image>();
    row->txtNameItem = Label("Name", root.transform(), {280, 56}, {-40, 0}, "", kBodySize, kText);
    // The centre lies at 260 - 86 = 174, so the label ends at 244 and leaves the same 16 units
    // free on the right.
    row->txtAmountReward = Label("Amount", root.transform(), {140, 56}, {kRowSize.x / 2 - 86, 0}, "", kTitleSize, kAccent, true);
    row->currencyPackConfig = Catalogues().currencyPackConfig;
}

// "prefab_reward_popup": a panel with the rows in a column and a close button below them.
void BuildRewardPopup(Eng::GameObject& root) {
    root.transformAs<Eng::RectTransform>()->SetSizeDelta(kPopupSize);
    root.AddComponent<Eng::CanvasGroup>();
    auto* frame = root.AddComponent<Eng::Image>();
    frame->SetSprite(Panel(kPopupSize, 24));
    frame->SetColor(kPanelEdge);
    // The face is 16 units smaller each way, 624 by 544, which leaves 8 units of the frame showing
    // on every side as a border.
    Eng::GameObject* face = Element("Face", root.transform(), kPopupSize - Eng::Vec2{16, 16});
    auto* faceImage = face->AddComponent<Eng::Image>();
    faceImage->SetSprite(Panel(kPopupSize - Eng::Vec2{16, 16}, 20));
    faceImage->SetColor(kPanel);

    auto* scope = root.AddComponent<CommonScope>();
    auto* popup = root.AddComponent<RewardModal>();
    scope->_injectableComponents = {popup};
    // The column runs from -164 to 196 in height. Three rows with their gaps take 3 * 88 + 2 * 8 =
    // 280 of its 360 units, and the close button's top at -184 stays 20 units below it.
    Eng::GameObject* rows = Element("Rewards", root.transform(), {kRowSize.x, 360}, {0, 16});
    auto* column = rows->AddComponent<Eng::VerticalLayoutGroup>();
    column->spacing = 8;
    column->childAlignment = Eng::TextAnchor::UpperCenter;
    popup->contentReward = &rows->transform();
    popup->rewardViewItemTemplate = Eng::Assets::GetTemplate(kRewardRowKey);
    Eng::Text* label = nullptr;
    popup->closeBtn = TextButton("Close", root.transform(), {216, 72}, {0, -220}, "OK", kAccent, kTextDark, &label);
    popup->animationTransition.ShowAnimation = UiTransitions::PopIn();
    popup->animationTransition.HideAnimation = UiTransitions::PopOut();
}
} // namespace

void RegisterRewardContent() {
    IconSprites::SetProvider(&DrawIcon);
    Eng::Assets::RegisterTemplateWith<Eng::RectTransform>(kRewardRowKey, &BuildRewardRow);
    Eng::Assets::RegisterTemplateWith<Eng::RectTransform>(kRewardPopupKey, &BuildRewardPopup);
}

} // namespace Content
