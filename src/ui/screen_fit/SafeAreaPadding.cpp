/*
 * Polls the safe area each frame and re-anchors the panel when the rectangle differs from the one
 * last applied. Pixels become screen fractions, so the anchors alone carry the padding.
 */
#include "src/ui/screen_fit/SafeAreaPadding.h"

#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace MorvaGames::SafePadding {

using namespace Eng;

namespace {
// Insets that differ by at most this many pixels are left as they are.
constexpr float kEvenSidesThreshold = 50.0f;
} // namespace

Rect SafeAreaPadding::GetSafeArea() {
    s_currentSafeArea = Screen::safeArea();
    return s_currentSafeArea;
}

void SafeAreaPadding::Awake() {
    panel = gameObject().transformAs<RectTransform>();
    if (!panel) {
        Destroy(this);
        // Leaving here keeps ApplySafeArea from using the empty `panel`.
        return;
    }
    ApplySafeArea(GetSafeArea());
}

void SafeAreaPadding::Update() {
    const Rect r = GetSafeArea();
    if (r != lastSafeArea) ApplySafeArea(r);
}

void SafeAreaPadding::ApplySafeArea(Rect r) {
    // Stored before `r` is adjusted: Update compares it with the raw area, and an adjusted value
    // would trigger a new application every frame.
    lastSafeArea = r;
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    if (w > h && ConformX) {
        const float left = r.x;
        const float right = w - (r.x + r.width);
        // On a 2400-pixel-wide screen with insets 100 and 0, `r.x` becomes 100 and the width 2200.
        // A difference of exactly 50 changes nothing.
        if (std::abs(left - right) > kEvenSidesThreshold) {
            r.x = std::max(left, right);
            r.width = w - 2 * r.x;
        }
    }
    // An axis that does not conform spans the whole screen, giving anchors 0 and 1.
    if (!ConformX) {
        r.x = 0;
        r.width = w;
    }
    if (!ConformY) {
        r.y = 0;
        r.height = h;
    }
    panel->SetAnchors({r.x / w, r.y / h}, {(r.x + r.width) / w, (r.y + r.height) / h});
    panel->SetOffsetMin({0, 0});
    panel->SetOffsetMax({0, 0});
    if (!OnUpdate.empty()) OnUpdate.Invoke();
}

} // namespace MorvaGames::SafePadding
