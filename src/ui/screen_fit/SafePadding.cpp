#include "src/ui/screen_fit/SafePadding.h"

#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/log/Log.h"
#include "engine/ui/RectTransform.h"

namespace MorvaGames::SafePadding {

using namespace Eng;

Rect SafePadding::GetSafeArea() {
    CurrentSA = Screen::safeArea();
    return CurrentSA;
}

void SafePadding::Awake() {
    Panel = gameObject().transformAs<RectTransform>();
    if (!Panel) {
        Log::Error("Cannot apply safe area - no RectTransform found on " + gameObject().name());
        Destroy(&gameObject());
        return;
    }
    Refresh();
}

void SafePadding::Update() { Refresh(); }

void SafePadding::Refresh() {
    const Rect r = GetSafeArea();
    if (r != LastSafeArea) ApplySafeArea(r);
}

void SafePadding::ApplySafeArea(Rect r) {
    LastSafeArea = r;
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    if (!ConformX) {
        r.x = 0;
        r.width = w;
    }
    if (!ConformY) {
        r.y = 0;
        r.height = h;
    }
    Vec2 anchorMin, anchorMax;
    if (r.x > 0 && r.x + r.width == w) {
        // Inset on the left only: the right gets the same margin.
        anchorMin.x = r.x / w;
        anchorMax.x = (w - r.x) / w;
    } else if (r.x == 0) {
        // No inset on the left: the left gets the right's margin.
        const float right = w - r.width;
        anchorMin.x = right / w;
        anchorMax.x = r.width / w;
    } else {
        // Insets on both sides: follow the safe area on each side.
        anchorMin.x = r.x / w;
        anchorMax.x = (r.x + r.width) / w;
    }
    anchorMin.y = r.y / h;
    anchorMax.y = (r.y + r.height) / h;
    Panel->SetAnchors(anchorMin, anchorMax);
    if (!OnUpdate.empty()) OnUpdate.Invoke();
}

} // namespace MorvaGames::SafePadding
