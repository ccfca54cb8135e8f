#include "src/front_end/setting/DisplayFPSManager.h"

#include "engine/core/Engine.h"
#include "engine/input/Screen.h"
#include "engine/platform/Prefs.h"

#include <cmath>

namespace Velk21::Setting {

namespace {
// The display's refresh rate in whole frames (cut down: 59.94 Hz gives 59), or the fallback when
// the display does not report a usable one.
int32_t ReadRefreshRate() {
    Eng::RefreshRate rate;
    if (!Eng::Screen::TryGetRefreshRate(rate)) return DisplayFPSManager::kFallbackFPS;
    const double hz = rate.value();
    if (!std::isfinite(hz) || hz < 1 || hz > 1000) return DisplayFPSManager::kFallbackFPS;
    return static_cast<int32_t>(hz);
}
} // namespace

void DisplayFPSManager::Awake() { LoadAndApplySavedFPS(); }

void DisplayFPSManager::LoadAndApplySavedFPS() {
    int32_t fps;
    if (Eng::Prefs::HasKey(PlayerPrefsFPSKey)) {
        fps = Eng::Prefs::GetInt(PlayerPrefsFPSKey, kFallbackFPS);
        if (!IsFPSType(fps)) fps = kFallbackFPS;
    } else {
        fps = ReadRefreshRate();
    }
    _fpsEnum = static_cast<FPSType>(fps);
    SetFPS(fps);
}

void DisplayFPSManager::SetFPS(int32_t fps) { Eng::Engine::Current().SetTargetFrameRate(fps); }

void DisplayFPSManager::ChangeFPS(FPSType newFPS) {
    _fpsEnum = newFPS;
    SetFPS(static_cast<int32_t>(newFPS));
    Eng::Prefs::SetInt(PlayerPrefsFPSKey, static_cast<int32_t>(newFPS));
    Eng::Prefs::Save();
}

} // namespace Velk21::Setting
