/*
 * Drains SDL's event queue and turns events into engine calls: pointer input goes to Input's
 * queues, window events to pause, quit or the resize handler. Positions depend on the sizes last
 * given to SetMetrics, so these must be refreshed after a resize. A touch keeps one small id from
 * press to release, held in _fingers.
 */
#include "engine/backend/sdl/SdlEventPump.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"

namespace Eng::Sdl {

namespace {
// SDL's order is left, middle, right, while the engine takes right as 1 and middle as 2. Handle
// drops other buttons, which give -1.
int Button(uint8_t sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
    }
}
} // namespace

void SdlEventPump::SetMetrics(int pixelWidth, int pixelHeight, int windowWidth, int windowHeight) {
    _width = pixelWidth > 0 ? pixelWidth : 1;
    _height = pixelHeight > 0 ? pixelHeight : 1;
    _scaleX = windowWidth > 0 ? static_cast<float>(_width) / static_cast<float>(windowWidth) : 1.0f;
    _scaleY = windowHeight > 0 ? static_cast<float>(_height) / static_cast<float>(windowHeight) : 1.0f;
}

// With a 640x360 window on a 1280x720 drawable, mouse (100, 50) becomes (200, 720 - 100) = (200,
// 620).
Vec2 SdlEventPump::MousePos(int x, int y) const {
    return {static_cast<float>(x) * _scaleX, static_cast<float>(_height) - static_cast<float>(y) * _scaleY};
}

// SDL gives finger positions as fractions of the window: (0.25, 0.1) at 1280x720 becomes (320,
// 648).
Vec2 SdlEventPump::FingerPos(float x, float y) const {
    return {x * static_cast<float>(_width), static_cast<float>(_height) - y * static_cast<float>(_height)};
}

// Only a press may create an id; a move or release of an unknown finger gets -1 and is ignored.
int SdlEventPump::FingerId(SDL_FingerID finger, bool down) {
    auto it = _fingers.find(finger);
    if (it != _fingers.end()) return it->second;
    if (!down) return -1;
    int id = 0;
    // Tries ids upwards until none of the held fingers has it: with 0 and 2 in use, the new finger
    // gets 1.
    for (bool used = true; used;) {
        used = false;
        for (auto& [k, v] : _fingers)
            if (v == id) used = true;
        if (used) ++id;
    }
    _fingers[finger] = id;
    return id;
}

// Passes on changes only, since minimising can report both a focus loss and a minimise.
void SdlEventPump::SetPaused(bool paused) {
    if (paused != _engine.applicationPaused()) _engine.SetApplicationPaused(paused);
}

void SdlEventPump::Poll() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e);
}

void SdlEventPump::Handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT: _engine.RequestQuit(); break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            if (_onResize) _onResize();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED: SetPaused(true); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
            // Focus gained while the window is still minimised does not resume the application.
            if (!_window || !(SDL_GetWindowFlags(_window) & SDL_WINDOW_MINIMIZED)) SetPaused(false);
            break;
        case SDL_WINDOWEVENT_CLOSE: _engine.RequestQuit(); break;
        default: break;
        }
        break;
    case SDL_KEYDOWN:
        if (_window &&
            (e.key.keysym.sym == SDLK_F11 || (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)))) {
            const bool full = (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
            SDL_SetWindowFullscreen(_window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
            // Refreshes the metrics at once, so events later in the queue are not scaled with the
            // old size.
            if (_onResize) _onResize();
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) break; // fingers come as touches
        const int b = Button(e.button.button);
        if (b < 0) break;
        const Vec2 p = MousePos(e.button.x, e.button.y);
        if (e.type == SDL_MOUSEBUTTONDOWN) Input::QueueMouseButtonDown(b, p);
        else Input::QueueMouseButtonUp(b, p);
        break;
    }
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        Input::QueueMouseMove(MousePos(e.motion.x, e.motion.y));
        break;
    case SDL_FINGERDOWN: Input::QueuePointerDown(FingerId(e.tfinger.fingerId, true), FingerPos(e.tfinger.x, e.tfinger.y)); break;
    case SDL_FINGERMOTION: {
        const int id = FingerId(e.tfinger.fingerId, false);
        if (id >= 0) Input::QueuePointerMove(id, FingerPos(e.tfinger.x, e.tfinger.y));
        break;
    }
    case SDL_FINGERUP: {
        const int id = FingerId(e.tfinger.fingerId, false);
        if (id >= 0) Input::QueuePointerUp(id, FingerPos(e.tfinger.x, e.tfinger.y));
        // Erased after the lookup above, which needs the entry; this frees the id for the next
        // finger.
        _fingers.erase(e.tfinger.fingerId);
        break;
    }
    default: break;
    }
}

} // namespace Eng::Sdl
