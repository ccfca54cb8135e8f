/*
 * Reads and writes the screen values kept in the current engine's ScreenState; nothing is stored
 * here, so another current engine brings its own values. Safe area and refresh rate each have a
 * flag beside them: clearing it makes the getter fall back while the stored value stays. The
 * battery level does the same with an optional.
 */
#include "engine/input/Screen.h"

#include "engine/core/Engine.h"
#include "engine/platform/DeviceInfo.h"

#include <algorithm>

namespace Eng {

ScreenState& Screen::State() { return Engine::Current().Service<ScreenState>(); }

int Screen::width() { return State().width; }
int Screen::height() { return State().height; }
float Screen::dpi() { return State().dpi; }

Rect Screen::safeArea() {
    const auto& s = State();
    if (s.safeAreaSet) return s.safeArea;
    // Worked out anew at each call, so the fallback follows SetSize: a 1920 x 1080 screen gives
    // (0, 0, 1920, 1080).
    return Rect(0, 0, static_cast<float>(s.width), static_cast<float>(s.height));
}

ScreenOrientation Screen::orientation() { return State().orientation; }
void Screen::SetOrientation(ScreenOrientation o) { State().orientation = o; }

RefreshRate Screen::currentRefreshRate() {
    RefreshRate r;
    if (!TryGetRefreshRate(r)) r = RefreshRate{60, 1};
    return r;
}

bool Screen::TryGetRefreshRate(RefreshRate& out) {
    const auto& s = State();
    if (!s.refreshRateKnown) return false;
    out = s.refreshRate;
    return true;
}

int Screen::sleepTimeout() { return State().sleepTimeout; }
void Screen::SetSleepTimeout(int value) { State().sleepTimeout = value; }

float Screen::batteryLevel() {
    const auto& s = State();
    return s.batteryLevel ? *s.batteryLevel : DeviceInfo::BatteryLevel();
}

void Screen::SetBatteryLevel(std::optional<float> level) { State().batteryLevel = level; }

void Screen::SetSize(int w, int h) {
    auto& s = State();
    // Neither side can be stored as zero or less: SetSize(0, -5) leaves 1 x 1.
    s.width = std::max(1, w);
    s.height = std::max(1, h);
}

void Screen::SetDpi(float d) { State().dpi = d; }

void Screen::SetSafeArea(Rect area) {
    auto& s = State();
    s.safeArea = area;
    s.safeAreaSet = true;
}

void Screen::ResetSafeArea() { State().safeAreaSet = false; }

void Screen::SetRefreshRate(RefreshRate rate) {
    auto& s = State();
    if (rate.numerator == 0 || rate.denominator == 0) {
        // The old rate is kept but no longer handed out, so currentRefreshRate answers 60/1.
        s.refreshRateKnown = false;
        return;
    }
    s.refreshRate = rate;
    s.refreshRateKnown = true;
}

void Screen::SetRefreshRateUnknown() { State().refreshRateKnown = false; }

} // namespace Eng
