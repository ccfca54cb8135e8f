/*
 * Draws the start-up emblem in code and assembles the loading screen around it. StartupEmblem
 * rasterises the medal into a pixel buffer on its first call and keeps the sprite, so the splash
 * and the loading screen share one picture. BuildLoadingScreen stacks its parts in creation order,
 * background first, and places flat pictures through AddImage. It hands the bar's fill to
 * LoadingBarSweep and returns the status text, which the caller connects to the loading
 * controller.
 */
#include "content/startup/StartupLook.h"

#include "content/ui/UiLook.h"
#include "content/startup/LoadingBarSweep.h"

#include "engine/core/Engine.h"
#include "engine/ui/UI.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Content {

namespace {

// Fixes the buffer's size and, through n, each radius of the medal; the size on screen is chosen
// separately by the image that shows it.
constexpr int kEmblemPixels = 288;

// Even-odd test: a ray from the point towards larger x flips the result at each edge it crosses,
// so an odd count means inside. star holds ten x, y pairs; j trails i and starts at 9, which
// closes the outline.
bool InStar(const float* star, float px, float py) {
    bool inside = false;
    for (int i = 0, j = 9; i < 10; j = i++) {
        const float xi = star[2 * i], yi = star[2 * i + 1], xj = star[2 * j], yj = star[2 * j + 1];
        // The first half passes only when the edge's ends lie on different sides of py, so yj - yi
        // is not zero when the second half divides by it.
        if (((yi > py) != (yj > py)) && (px < (xj - xi) * (py - yi) / (yj - yi) + xi)) inside = !inside;
    }
    return inside;
}

// Packs red into the top byte and alpha into the lowest, clamping each channel before rounding:
// (1, 0.5, 0, 1) becomes 0xFF8000FF.
uint32_t Pack(Eng::Color c) {
    auto b = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return (b(c.r) << 24) | (b(c.g) << 16) | (b(c.b) << 8) | b(c.a);
}

} // namespace

Eng::Sprite* StartupEmblem() {
    static Eng::Sprite* sprite = [] {
        const int n = kEmblemPixels;
        // With n = 288 the centre is 144 and the radii are 142, 124.72 and 118.96: brass between
        // the first two, a thin dark line down to the third, olive inside. The 2 pixels left
        // outside the medal give its smoothed edge room.
        const float c = n / 2.0f, outer = c - 2.0f, ring = outer - n * 0.06f, rim = ring - n * 0.02f;
        float star[20];
        for (int i = 0; i < 10; ++i) {
            // Even corners are the points (radius about 95.2), odd ones the notches (about 38.1).
            // Both are below rim, so the star stays within the olive field.
            const float r = (i % 2 == 0) ? rim * 0.8f : rim * 0.32f;
            // Starts at minus 90 degrees and steps by 36, so corner 0 lies at about (144, 48.8),
            // straight above the centre in rows that count downwards.
            const float a = -1.5707963f + static_cast<float>(i) * 0.6283185f;
            star[2 * i] = c + r * std::cos(a);
            star[2 * i + 1] = c + r * std::sin(a);
        }
        const Eng::Color brass = UiLook::kAccent, olive = Eng::Color::Hex(0x3E4A2A), dark = Eng::Color::Hex(0x232A18);
        std::vector<uint32_t> pixels(static_cast<size_t>(n * n), 0u);
        constexpr int kSub = 4; // 4 x 4 samples a pixel
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                Eng::Color sum(0, 0, 0, 0);
                for (int sy = 0; sy < kSub; ++sy)
                    for (int sx = 0; sx < kSub; ++sx) {
                        const float px = x + (sx + 0.5f) / kSub, py = y + (sy + 0.5f) / kSub;
                        const float d = std::hypot(px - c, py - c);
                        if (d > outer) continue;
                        Eng::Color s = d > ring ? brass : (d > rim ? dark : olive);
                        if (InStar(star, px, py)) s = brass; // rows run top first: the star points up
                        // Each hit adds 1 to alpha, so sum.a counts the samples that fell on the
                        // medal.
                        sum = sum + Eng::Color(s.r, s.g, s.b, 1.0f);
                    }
                if (sum.a <= 0) continue;
                const float a = sum.a / (kSub * kSub);
                // Colour is divided by the hits but alpha by all 16 samples. With 4 hits the pixel
                // keeps the full medal colour at alpha 0.25; dividing colour by 16 too would
                // darken the rim.
                pixels[static_cast<size_t>(y * n + x)] = Pack(Eng::Color(sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, a));
            }
        return Eng::Sprite::MakeImage("splash_emblem", n, n, std::move(pixels));
    }();
    return sprite;
}

namespace {

Eng::RectTransform* Rect(Eng::GameObject* go) { return go->transformAs<Eng::RectTransform>(); }

// Both anchors are the same point, so size is the picture's real size and pos its offset from that
// point. Raycasts are off, so these pictures take no presses.
Eng::Image* AddImage(Eng::Transform* parent, const char* name, Eng::Sprite* sprite, Eng::Color color, Eng::Vec2 anchor,
                     Eng::Vec2 size, Eng::Vec2 pos) {
    Eng::GameObject* go = Eng::CreateUIObject(name, parent);
    Rect(go)->SetAnchors(anchor, anchor);
    Rect(go)->SetSizeDelta(size);
    Rect(go)->SetAnchoredPosition(pos);
    auto* img = go->AddComponent<Eng::Image>();
    img->SetSprite(sprite);
    img->SetColor(color);
    img->SetRaycastTarget(false);
    return img;
}

} // namespace

Eng::Text* BuildLoadingScreen() {
    Eng::GameObject* root = Eng::CreateUIObject("LoadingScreen");
    auto* canvas = root->AddComponent<Eng::Canvas>();
    canvas->SetSortingOrder(-10); // the splash stays on top until it leaves
    auto* scaler = root->AddComponent<Eng::CanvasScaler>();
    scaler->SetReferenceResolution({1920, 1080});
    scaler->SetMatchWidthOrHeight(1.0f);

    Eng::GameObject* background = Eng::CreateUIObject("Background", &root->transform());
    Rect(background)->SetAnchors({0, 0}, {1, 1});
    Rect(background)->SetSizeDelta({0, 0});
    auto* fill = background->AddComponent<Eng::Image>();
    fill->SetColor(UiLook::kBackground);
    fill->SetRaycastTarget(false);

    // A large, faint star behind the title.
    AddImage(&root->transform(), "Watermark", UiLook::Star(), UiLook::kAccent.WithAlpha(0.045f), {0.5f, 0.5f}, {760, 760},
             {0, 60});
    AddImage(&root->transform(), "Emblem", StartupEmblem(), Eng::Color::white(), {0.5f, 0.5f}, {176, 176}, {0, 190});

    // The title stretches across the canvas and is 120 high. Measured from the middle, the emblem
    // covers 102 to 278, the title -50 to 70 and the rule -64 to -60, so moving one means checking
    // its neighbours.
    Eng::GameObject* title = Eng::CreateUIObject("Title", &root->transform());
    Rect(title)->SetAnchors({0, 0.5f}, {1, 0.5f});
    Rect(title)->SetSizeDelta({0, 120});
    Rect(title)->SetAnchoredPosition({0, 10});
    auto* text = title->AddComponent<Eng::Text>();
    text->SetText(kGameTitle);
    text->SetFontSize(84);
    text->SetBold(true);
    text->SetAlignment(Eng::TextAnchor::MiddleCenter);
    text->SetColor(UiLook::kText);
    text->SetRaycastTarget(false);
    AddImage(&root->transform(), "Rule", nullptr, UiLook::kAccent, {0.5f, 0.5f}, {560, 4}, {0, -62});

    // The progress bar: a dark rounded track and a brass fill sweeping across it.
    AddImage(&root->transform(), "BarTrack", UiLook::Panel(), UiLook::kPanel, {0.5f, 0.25f}, {720, 28}, {0, 0});
    // Centred on the track and smaller by 16 by 14, which leaves a border of 8 at the ends and 7
    // above and below. It must come after the track to be drawn over it.
    Eng::Image* bar = AddImage(&root->transform(), "BarFill", UiLook::Panel(), UiLook::kAccent, {0.5f, 0.25f}, {704, 14}, {0, 0});
    bar->SetType(Eng::Image::Type::Filled);
    bar->SetFillMethod(Eng::Image::FillMethod::Horizontal);
    bar->SetFillAmount(0);
    root->AddComponent<LoadingBarSweep>()->fill = bar;

    Eng::GameObject* status = Eng::CreateUIObject("Status", &root->transform());
    Rect(status)->SetAnchors({0, 0.25f}, {1, 0.25f});
    // The negative width is relative to the stretched anchors: the line is 160 narrower than the
    // canvas, 80 a side. It shares the bar's anchor height, and its top edge, at -32, clears the
    // track's bottom at -14.
    Rect(status)->SetSizeDelta({-160, 64});
    Rect(status)->SetAnchoredPosition({0, -64});
    auto* statusText = status->AddComponent<Eng::Text>();
    statusText->SetFontSize(UiLook::kBodySize);
    statusText->SetAlignment(Eng::TextAnchor::MiddleCenter);
    statusText->SetColor(UiLook::kTextDim);
    statusText->SetRaycastTarget(false);
    return statusText;
}

} // namespace Content
