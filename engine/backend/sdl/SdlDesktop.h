#pragma once
// The desktop run: a landscape window (resizable, F11 or Alt+Enter toggles fullscreen), the
// screen size, safe area and orientation for the Screen queries, vsync where the driver has it
// and a frame limiter for the target frame rate, the mouse and touch fingers into the pointer
// stream, sound through the default device (silent when there is none), application pause on
// focus loss and minimise, and a clean quit on close (pending saves and settings written).
#include "engine/input/Screen.h"

#include <functional>
#include <string>

namespace Eng {
class Engine;
}

namespace Eng::Sdl {

struct DesktopOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    // Pixels kept clear at each edge of the window (a simulated notch); all zero: the whole window.
    int safeLeft = 0, safeRight = 0, safeTop = 0, safeBottom = 0;
    ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
    // Stop after this many frames (-1: run until the window closes).
    long frames = -1;
    // Write frame `frames` (the last one) of the window to this PNG file and quit; the frames
    // then advance by exactly 1/60 s each and the limiter is off.
    std::string screenshotPath;
    bool sound = true;
};

// Opens the window, makes the engine, calls `start` (which registers content and loads the
// first scene; false ends the run with exit code 1) and runs frames until the window closes.
// Answers the process exit code: 0, or 1 when the window, the start or the screenshot failed.
int RunDesktop(const DesktopOptions& options, const std::function<bool(Engine&)>& start);

} // namespace Eng::Sdl
