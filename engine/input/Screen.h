#pragma once
// The screen: size in pixels, density, safe area and orientation, with setters for the backend
// (window size, display mode) and for tests (a fake notch, a portrait phone). The values belong
// to the current engine, so every test starts from the defaults: a 1920 x 1080 landscape screen
// at 96 dpi and 60 Hz, with the whole screen safe.
#include "engine/math/Rect.h"

#include <cstdint>
#include <optional>

namespace Eng {

enum class ScreenOrientation {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    AutoRotation = 5
};

// Refresh rate as a ratio (59.94 Hz is 60000 / 1001).
struct RefreshRate {
    uint32_t numerator = 60;
    uint32_t denominator = 1;
    double value() const { return denominator == 0 ? 0.0 : static_cast<double>(numerator) / denominator; }
};

// Screen-sleep settings: -1 never sleeps, -2 follows the system.
struct SleepTimeout {
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
};

// Per-engine screen values (Engine::Service<ScreenState>()).
struct ScreenState {
    int width = 1920;
    int height = 1080;
    float dpi = 96.0f;
    bool safeAreaSet = false;
    Rect safeArea{};
    ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
    bool refreshRateKnown = true;
    RefreshRate refreshRate{};
    int sleepTimeout = SleepTimeout::SystemSetting;
    // A battery level set by a test or a stand-in; the device's own reading when empty.
    std::optional<float> batteryLevel;
};

class Screen {
public:
    static int width();
    static int height();
    static float dpi();
    // In pixels, origin bottom-left; the whole screen unless a safe area was set.
    static Rect safeArea();
    static ScreenOrientation orientation();
    static void SetOrientation(ScreenOrientation o);
    // The display's refresh rate; 60 Hz when the display does not report one.
    static RefreshRate currentRefreshRate();
    // False (leaving `out` alone) when the display does not report its refresh rate.
    static bool TryGetRefreshRate(RefreshRate& out);
    static int sleepTimeout();
    static void SetSleepTimeout(int value);
    // Battery charge from 0 to 1, or -1 when unknown (a desktop without a battery).
    static float batteryLevel();

    // ---- backend and tests ----
    // Sizes below one pixel count as one.
    static void SetSize(int width, int height);
    static void SetDpi(float dpi);
    static void SetSafeArea(Rect area);
    static void ResetSafeArea(); // back to the whole screen
    static void SetRefreshRate(RefreshRate rate); // a zero numerator or denominator reads as unknown
    static void SetRefreshRateUnknown();
    // Replaces the device's battery reading (nullopt: the device's own again).
    static void SetBatteryLevel(std::optional<float> level);

    static ScreenState& State();
};

} // namespace Eng
