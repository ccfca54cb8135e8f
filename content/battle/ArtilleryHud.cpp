/*
 * Builds the artillery part of the battle HUD in code. Each builder lays out its elements under
 * the canvas, adds the view component to their root and hands it the widgets through its public
 * fields. The roots of the call button and the wind gauge stay inactive while this goes on and are
 * switched on once their view has its references. The entry point runs the builders one after the
 * other and returns the views, with callView left null when calls are not wanted.
 */
#include "content/battle/ArtilleryHud.h"

#include "content/battle/BattleLook.h"
#include "content/ui/UiLook.h"
#include "src/core/language/LocaleHelper.h"

#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <vector>

namespace Content {

namespace Calls = MorvaGames::Velk21::GameBattleController;
namespace GBC = Velk21::GameBattleController;
using namespace UiLook;

namespace {

// A rounded panel anchored at `anchor` of its parent.
Eng::GameObject* AnchoredPanel(const std::string& name, Eng::Transform& parent, Eng::Vec2 anchor, Eng::Vec2 size,
                               Eng::Vec2 at, Eng::Color colour) {
    // Both anchors are the same point, so the panel keeps its size on a canvas of another shape
    // and `at` counts from that point: {1, 1} with {-413, -68} lies left of and below the top
    // right corner. Being out of raycasts, the panel lets clicks and drags through to what lies
    // behind it.
    Eng::GameObject* go = Element(name, parent, size, at);
    go->transformAs<Eng::RectTransform>()->SetAnchors(anchor, anchor);
    auto* image = go->AddComponent<Eng::Image>();
    image->SetSprite(Panel(size, 14));
    image->SetColor(colour);
    image->SetRaycastTarget(false);
    return go;
}

// An arrow pointing right (the shaft and head as one outline), or left when mirrored.
Eng::Sprite* Arrow(bool right) {
    // One sprite per direction is made on first use and then shared, index 0 for left and 1 for
    // right.
    static Eng::Sprite* sprites[2] = {nullptr, nullptr};
    Eng::Sprite*& s = sprites[right ? 1 : 0];
    if (s) return s;
    const float k = right ? 1.0f : -1.0f;
    // The outline fits a box one unit wide: the shaft runs from x -0.5 to 0.08 at a half height of
    // 0.14, the head from there to the tip at 0.5. A `k` of -1 mirrors x only, so the tip of the
    // left arrow is at (-0.5, 0). Mirroring also turns the winding round, which is why the points
    // are reversed for it below.
    std::vector<Eng::Vec2> points{{-0.5f * k, -0.14f}, {0.08f * k, -0.14f}, {0.08f * k, -0.36f}, {0.5f * k, 0.0f},
                                  {0.08f * k, 0.36f},  {0.08f * k, 0.14f},  {-0.5f * k, 0.14f}};
    if (!right) points = {points.rbegin(), points.rend()}; // keep the outline counter-clockwise
    s = Eng::Sprite::MakePolygon(right ? "ui_wind_right" : "ui_wind_left", points);
    return s;
}

// `active` sets whether the icon shows at first; icons sharing one spot are all built and then
// swapped by activity.
Eng::Image* Icon(const std::string& name, Eng::Transform& parent, Eng::Vec2 size, Eng::Vec2 at, Eng::Sprite* sprite,
                 Eng::Color colour, bool active) {
    Eng::GameObject* go = Element(name, parent, size, at);
    auto* image = go->AddComponent<Eng::Image>();
    image->SetSprite(sprite);
    image->SetColor(colour);
    image->SetRaycastTarget(false);
    go->SetActive(active);
    return image;
}

Calls::CallArtilleryView* BuildCallView(Eng::Transform& canvas, int32_t maxCallCount) {
    // The call button: right side, above the fire panel, with the calls left on a badge.
    Eng::GameObject* holder = Element("CallArtillery", canvas, {1280, 720});
    auto* holderRect = holder->transformAs<Eng::RectTransform>();
    // With the anchors in opposite corners the size delta is added to the parent's size, so the
    // 1280 x 720 given above has to be zeroed or the holder would overshoot the canvas by that
    // much.
    holderRect->SetAnchors({0, 0}, {1, 1});
    holderRect->SetSizeDelta({0, 0});
    holder->SetActive(false);
    Eng::Button* call = TextButton("BtnCallArtillery", holder->transform(), {220, 72}, {-150, 360},
                                   MorvaGames::LocaleHelper::GetLocale("call_artillery_str"), kDanger, kText, nullptr);
    auto* callRect = call->gameObject().transformAs<Eng::RectTransform>();
    // Anchored to the lower right corner, so the offset means 150 left of the right edge and 360
    // above the bottom.
    callRect->SetAnchors({1, 0}, {1, 0});
    Eng::GameObject* badge = Element("CallCount", call->transform(), {44, 44}, {104, 30});
    auto* badgeImage = badge->AddComponent<Eng::Image>();
    badgeImage->SetSprite(Disc());
    badgeImage->SetColor(kAccent);
    // Keeps the badge from catching clicks meant for the button under it.
    badgeImage->SetRaycastTarget(false);
    Eng::Text* count = Label("CallCountText", badge->transform(), {44, 44}, {0, 0}, "", 22, kTextDark, true);

    // The confirmation: a card in the middle, fire or back.
    Eng::GameObject* confirm = Element("CallConfirm", holder->transform(), {1280, 720});
    auto* confirmRect = confirm->transformAs<Eng::RectTransform>();
    confirmRect->SetAnchors({0, 0}, {1, 1});
    confirmRect->SetSizeDelta({0, 0});
    // The shade stays a raycast target, unlike the badge, so while the confirmation is open it
    // catches clicks before they reach the call button behind it.
    confirm->AddComponent<Eng::Image>()->SetColor(kShade);
    Eng::GameObject* card = Element("CallConfirmCard", confirm->transform(), {600, 260});
    auto* cardImage = card->AddComponent<Eng::Image>();
    cardImage->SetSprite(Panel({600, 260}));
    cardImage->SetColor(kPanel);
    Label("CallConfirmText", card->transform(), {540, 120}, {0, 50},
          MorvaGames::LocaleHelper::GetLocale("call_artillery_confirm_str"), kBodySize);
    Eng::Button* accept = TextButton("BtnAcceptCall", card->transform(), {220, 72}, {-130, -70},
                                     MorvaGames::LocaleHelper::GetLocale("fire_str"), kDanger, kText, nullptr);
    Eng::Button* cancel = TextButton("BtnCancelCall", card->transform(), {220, 72}, {130, -70},
                                     MorvaGames::LocaleHelper::GetLocale("back_str"), kButton, kText, nullptr);
    confirm->SetActive(false);

    // The view sits on the holder and not on the confirmation, so it stays active while the card
    // it opens and closes is hidden.
    auto* view = holder->AddComponent<Calls::CallArtilleryView>();
    view->callArtilleryButton = call;
    view->acceptButton = accept;
    view->cancelButton = cancel;
    view->view = confirm;
    view->maxCallCount = maxCallCount;
    view->callCountText = count;
    holder->SetActive(true);
    return view;
}

Calls::CallArtilleryEventView* BuildCallBanner(Eng::Transform& canvas) {
    // Under the top row, so the timer and the gauges stay readable while it blinks.
    Eng::GameObject* banner = AnchoredPanel("CallArtilleryBanner", canvas, {0.5f, 1}, {640, 64}, {0, -170}, kPanel);
    // The banner is invisible through its alpha rather than inactive, so its view component stays
    // active from the start, and it never blocks input whatever its alpha.
    auto* group = banner->AddComponent<Eng::CanvasGroup>();
    group->SetAlpha(0.0f);
    group->SetBlocksRaycasts(false);
    Eng::Text* text = Label("CallArtilleryBannerText", banner->transform(), {600, 56}, {0, 0}, "", kBodySize, kText, true);
    auto* view = banner->AddComponent<Calls::CallArtilleryEventView>();
    view->toastView = group;
    view->txtContent = text;
    view->imgBackground = banner->GetComponent<Eng::Image>();
    // Only the opacity of the side colours is replaced, by 0.92; the background keeps kPanel until
    // one of them is applied.
    const Eng::Color ally = BattleLook::Palette(BattleSide::Ally).dark;
    view->colorAlly = Eng::Color(ally.r, ally.g, ally.b, 0.92f);
    view->colorEnemy = Eng::Color(kDanger.r, kDanger.g, kDanger.b, 0.92f);
    return view;
}

GBC::WindUI* BuildWindGauge(Eng::Transform& canvas) {
    // Left of the countdown, clear of the corner's column of round buttons.
    Eng::GameObject* gauge = AnchoredPanel("WindGauge", canvas, {1, 1}, {170, 64}, {-413, -68}, kPanel);
    gauge->SetActive(false);
    Eng::Text* power = Label("WindPower", gauge->transform(), {50, 56}, {50, 0}, "0", kTitleSize, kText, true);
    auto* ui = gauge->AddComponent<GBC::WindUI>();
    ui->txtPowerWind = power;
    // The three icons share the left part of the gauge. Only the calm one starts active, which
    // agrees with the "0" written beside it.
    ui->sprWindLeft = Icon("WindLeft", gauge->transform(), {84, 40}, {-28, 0}, Arrow(false), kAccent, false);
    ui->sprWindRight = Icon("WindRight", gauge->transform(), {84, 40}, {-28, 0}, Arrow(true), kAccent, false);
    ui->sprWindZero = Icon("WindCalm", gauge->transform(), {28, 28}, {-28, 0}, Disc(), kTextDim, true);
    gauge->SetActive(true);
    return ui;
}

GBC::GameDiffView* BuildDiffBadge(Eng::Transform& canvas) {
    // Under the countdown.
    Eng::GameObject* badge = AnchoredPanel("DifficultyBadge", canvas, {1, 1}, {170, 48}, {-220, -140}, kPanel);
    // Until the difficulty is known (never, once the player's data has loaded): the plain word.
    Eng::Image* icon = Icon("DifficultyIcon", badge->transform(), {22, 22}, {-62, 0}, Disc(), kTextDim, true);
    Eng::Text* label = Label("DifficultyText", badge->transform(), {130, 44}, {14, 0},
                             MorvaGames::LocaleHelper::GetLocale("difficulty_str"), 22, kText, true);
    auto* view = badge->AddComponent<GBC::GameDiffView>();
    view->icon = icon;
    view->txtDiff = label;
    // One mark per difficulty: olive, amber, red.
    view->diffData = {{BattleDiffType::Normal, {Dot(BattleLook::kGrass)}},
                      {BattleDiffType::Hard, {Dot(kWarning)}},
                      {BattleDiffType::VeryHard, {Dot(kDanger)}}};
    return view;
}

} // namespace

// Siblings made later are drawn on top, so the shade of the call confirmation lies under the
// banner, the gauge and the badge. Callers that pass `withCalls` false must expect a null
// callView.
ArtilleryHudObjects BuildArtilleryHud(Eng::Transform& canvas, int32_t maxCallCount, bool withCalls) {
    ArtilleryHudObjects out;
    if (withCalls) out.callView = BuildCallView(canvas, maxCallCount);
    out.callBanner = BuildCallBanner(canvas);
    out.wind = BuildWindGauge(canvas);
    out.diff = BuildDiffBadge(canvas);
    return out;
}

} // namespace Content
