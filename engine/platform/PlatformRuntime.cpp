/*
 * Ties the settings store to the engine's frame, pause and quit events, so that changes reach disk
 * without callers saving.
 */
#include "engine/platform/PlatformRuntime.h"

#include "engine/core/Engine.h"
#include "engine/platform/Files.h"
#include "engine/platform/Prefs.h"

namespace Eng {

void InstallPlatformServices(Engine& engine) {
    // Kept because the assignment below replaces the hook.
    auto previous = engine.hooks().endOfFrame;
    engine.hooks().endOfFrame = [previous] {
        if (previous) previous();
        Prefs::OnFrame(Time::unscaledTime());
    };
    engine.AddPauseListener([](bool paused) { Prefs::OnApplicationPause(paused); });
    engine.AddQuitListener([] {
        Prefs::OnQuit();
        Files::Flush();
    });
}

} // namespace Eng
