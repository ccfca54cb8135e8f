/*
 * Polls the device orientation every frame and writes to the screen only when the two disagree.
 */
#include "src/ui/screen_fit/ApplicationOrientation.h"

#include "engine/input/Input.h"
#include "engine/input/Screen.h"

namespace MorvaGames {

void ApplicationOrientation::Update() {
    using Eng::DeviceOrientation;
    using Eng::Screen;
    using Eng::ScreenOrientation;
    if (!horizontalOrientation) return;
    // Only the two landscape values are tested, so with any other reading the screen keeps its
    // current side. Comparing with the screen first avoids setting the same orientation every
    // frame.
    if (Eng::Input::deviceOrientation() == DeviceOrientation::LandscapeLeft &&
        Screen::orientation() != ScreenOrientation::LandscapeLeft)
        Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
    if (Eng::Input::deviceOrientation() == DeviceOrientation::LandscapeRight &&
        Screen::orientation() != ScreenOrientation::LandscapeRight)
        Screen::SetOrientation(ScreenOrientation::LandscapeRight);
}

} // namespace MorvaGames
