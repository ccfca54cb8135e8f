#pragma once
// Turns SDL events into the engine's platform input: the mouse as the mouse pointers, each touch
// finger as a pointer of its own (ids from 0, the smallest free one first), positions in pixels
// with the origin at the bottom-left; focus loss and minimising pause the application and its
// return resumes it; closing asks the engine to quit; F11 or Alt+Enter toggles fullscreen.
#include "engine/math/Vec.h"

#include <SDL2/SDL.h>

#include <functional>
#include <map>

namespace Eng {
class Engine;
}

namespace Eng::Sdl {

class SdlEventPump {
public:
    // `window` may be null (tests): then there is no fullscreen toggle and no minimised check.
    SdlEventPump(Engine& engine, SDL_Window* window) : _engine(engine), _window(window) {}

    // Drawable size in pixels and window size in screen coordinates (they differ on high-DPI
    // screens); mouse positions are scaled from the second to the first.
    void SetMetrics(int pixelWidth, int pixelHeight, int windowWidth, int windowHeight);
    // Runs when the window's size changes (the owner reads the new size and calls SetMetrics).
    void SetResizeHandler(std::function<void()> handler) { _onResize = std::move(handler); }

    void Handle(const SDL_Event& e);
    // Handles every queued SDL event.
    void Poll();

private:
    Vec2 MousePos(int x, int y) const;
    Vec2 FingerPos(float x, float y) const;
    int FingerId(SDL_FingerID finger, bool down);
    void SetPaused(bool paused);

    Engine& _engine;
    SDL_Window* _window;
    std::map<SDL_FingerID, int> _fingers;
    float _scaleX = 1, _scaleY = 1;
    int _width = 1, _height = 1;
    std::function<void()> _onResize;
};

} // namespace Eng::Sdl
