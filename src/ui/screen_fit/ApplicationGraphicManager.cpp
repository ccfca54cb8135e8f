/*
 * Reads the display's refresh rate on waking and hands it to the engine as the target frame rate.
 */
#include "src/ui/screen_fit/ApplicationGraphicManager.h"

#include "engine/core/Engine.h"
#include "engine/input/Screen.h"

#include <cmath>

namespace MorvaGames {

namespace {
constexpr int32_t kFallbackFps = 60;

int32_t ReadRefreshRate() {
    Eng::RefreshRate rate;
    if (!Eng::Screen::TryGetRefreshRate(rate)) return kFallbackFps;
    const double hz = rate.value();
    // A non-finite rate cannot be converted to an integer, and one below 1 would be cut down to 0.
    if (!std::isfinite(hz) || hz < 1) return kFallbackFps;
    return static_cast<int32_t>(hz);
}
} // namespace

void ApplicationGraphicManager::SetFPS(int32_t fps) { Eng::Engine::Current().SetTargetFrameRate(fps); }

void ApplicationGraphicManager::Awake() {
    const int32_t fps = ReadRefreshRate();
    // Unnamed rates such as 75 are still valid values, because the enum has a fixed int32_t
    // underlying type.
    fpsEnum = static_cast<FPSEnum>(fps);
    SetFPS(fps);
}

} // namespace MorvaGames
