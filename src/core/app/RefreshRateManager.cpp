/*
 * Applies a frame-rate target derived from refreshRate on waking, through the Android setter;
 * Awake does not use the iOS one.
 */
#include "src/core/app/RefreshRateManager.h"

#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"

namespace MorvaGames {

void RefreshRateManager::Awake() { SetAndroidRefreshRate(Eng::Mathf::RoundToInt(refreshRate * 0.5f)); }

void RefreshRateManager::SetAndroidRefreshRate(int32_t targetFPS) {
    auto& engine = Eng::Engine::Current();
    // A current target of -1 is also below 120, so refreshRate 90 turns it into 45.
    if (engine.targetFrameRate() < 120) {
        engine.SetTargetFrameRate(targetFPS);
    } else {
        engine.SetTargetFrameRate(-1);
    }
}

void RefreshRateManager::SetIOSRefreshRate(int32_t targetFPS) {
    auto& engine = Eng::Engine::Current();
    engine.SetVSyncCount(2);
    engine.SetTargetFrameRate(targetFPS);
}

} // namespace MorvaGames
