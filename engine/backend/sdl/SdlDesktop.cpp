#include "engine/backend/sdl/SdlDesktop.h"

#include "engine/audio/AudioOutput.h"
#include "engine/backend/sdl/SdlAudio.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/backend/sdl/SdlSurface.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/platform/Files.h"
#include "engine/render/Renderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <thread>

namespace Eng::Sdl {

namespace {

struct Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool vsync = false;
    ~Window() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
    }
};

// Event handling of the run: pointers, window state, quit.
class EventPump {
public:
    EventPump(Engine& engine, Window& window, const DesktopOptions& options)
        : _engine(engine), _window(window), _options(options) {}

    void Poll() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) Handle(e);
    }
    void UpdateScreen() {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(_window.renderer, &w, &h);
        int ww = 0, wh = 0;
        SDL_GetWindowSize(_window.window, &ww, &wh);
        _scaleX = ww > 0 ? static_cast<float>(w) / static_cast<float>(ww) : 1.0f;
        _scaleY = wh > 0 ? static_cast<float>(h) / static_cast<float>(wh) : 1.0f;
        _height = h;
        Screen::SetSize(w, h);
        const int l = _options.safeLeft, r = _options.safeRight, t = _options.safeTop, b = _options.safeBottom;
        if (l || r || t || b) {
            Screen::SetSafeArea(Rect(static_cast<float>(l), static_cast<float>(b), static_cast<float>(std::max(1, w - l - r)),
                                     static_cast<float>(std::max(1, h - t - b))));
        } else {
            Screen::ResetSafeArea();
        }
    }

private:
    Vec2 MousePos(int x, int y) const {
        return {static_cast<float>(x) * _scaleX, static_cast<float>(_height) - static_cast<float>(y) * _scaleY};
    }
    Vec2 FingerPos(float x, float y) const {
        return {x * static_cast<float>(Screen::width()), static_cast<float>(_height) - y * static_cast<float>(_height)};
    }
    static int Button(uint8_t sdlButton) {
        switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
        }
    }
    // Fingers get the smallest free id, as phones number them.
    int FingerId(SDL_FingerID finger, bool down) {
        auto it = _fingers.find(finger);
        if (it != _fingers.end()) return it->second;
        if (!down) return -1;
        int id = 0;
        for (bool used = true; used; ++id) {
            used = false;
            for (auto& [k, v] : _fingers)
                if (v == id) used = true;
            if (!used) break;
        }
        _fingers[finger] = id;
        return id;
    }
    void SetPaused(bool paused) {
        if (paused == _engine.applicationPaused()) return;
        _engine.SetApplicationPaused(paused);
    }
    void Handle(const SDL_Event& e) {
        switch (e.type) {
        case SDL_QUIT: _engine.RequestQuit(); break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESIZED: UpdateScreen(); break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
            case SDL_WINDOWEVENT_MINIMIZED: SetPaused(true); break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
            case SDL_WINDOWEVENT_RESTORED:
                if (!(SDL_GetWindowFlags(_window.window) & SDL_WINDOW_MINIMIZED)) SetPaused(false);
                break;
            case SDL_WINDOWEVENT_CLOSE: _engine.RequestQuit(); break;
            default: break;
            }
            break;
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_F11 || (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT))) {
                const bool full = (SDL_GetWindowFlags(_window.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
                SDL_SetWindowFullscreen(_window.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                UpdateScreen();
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
        case SDL_FINGERDOWN: {
            const int id = FingerId(e.tfinger.fingerId, true);
            Input::QueuePointerDown(id, FingerPos(e.tfinger.x, e.tfinger.y));
            break;
        }
        case SDL_FINGERMOTION: {
            const int id = FingerId(e.tfinger.fingerId, false);
            if (id >= 0) Input::QueuePointerMove(id, FingerPos(e.tfinger.x, e.tfinger.y));
            break;
        }
        case SDL_FINGERUP: {
            const int id = FingerId(e.tfinger.fingerId, false);
            if (id >= 0) Input::QueuePointerUp(id, FingerPos(e.tfinger.x, e.tfinger.y));
            _fingers.erase(e.tfinger.fingerId);
            break;
        }
        default: break;
        }
    }

    Engine& _engine;
    Window& _window;
    const DesktopOptions& _options;
    std::map<SDL_FingerID, int> _fingers;
    float _scaleX = 1, _scaleY = 1;
    int _height = 1;
};

bool OpenWindow(const DesktopOptions& options, Window& out) {
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    out.window = SDL_CreateWindow("Artillery Campaign", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  std::max(320, options.width), std::max(180, options.height), flags);
    if (!out.window) {
        std::fprintf(stderr, "artillery: cannot open a window: %s\n", SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(out.window, 320, 180);
    // A capture reads the frame back before it is shown: keep it off vsync's schedule.
    const bool wantVsync = options.screenshotPath.empty();
    out.renderer = SDL_CreateRenderer(out.window, -1, SDL_RENDERER_ACCELERATED | (wantVsync ? SDL_RENDERER_PRESENTVSYNC : 0));
    if (!out.renderer) out.renderer = SDL_CreateRenderer(out.window, -1, SDL_RENDERER_SOFTWARE);
    if (!out.renderer) {
        std::fprintf(stderr, "artillery: cannot draw into the window: %s\n", SDL_GetError());
        return false;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(out.renderer, &info) == 0) {
        out.vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        Log::Info(std::string("Drawing with the ") + info.name + " renderer" + (out.vsync ? ", vsync on" : ""));
    }
    return true;
}

void ReadDisplay(SDL_Window* window) {
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window));
    SDL_DisplayMode mode{};
    if (SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
        Screen::SetRefreshRate(RefreshRate{static_cast<uint32_t>(mode.refresh_rate), 1});
    } else {
        Screen::SetRefreshRateUnknown();
    }
    float ddpi = 0;
    if (SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) Screen::SetDpi(ddpi);
}

} // namespace

int RunDesktop(const DesktopOptions& options, const std::function<bool(Engine&)>& start) {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "artillery: cannot start the display: %s\n", SDL_GetError());
        return 1;
    }
    IMG_Init(IMG_INIT_PNG);
    int code = 0;
    {
        Window window;
        if (!OpenWindow(options, window)) {
            IMG_Quit();
            SDL_Quit();
            return 1;
        }
        SdlAudio audio;
        const bool capture = !options.screenshotPath.empty();
        {
            Engine engine(EngineConfig{.headless = false});
            auto renderer = std::make_shared<SdlRenderer>(window.renderer);
            RenderModule::Get().SetRenderer(renderer);
            if (options.sound && audio.Open()) AudioModule::Get().SetOutput(audio.mixer());
            EventPump pump(engine, window, options);
            pump.UpdateScreen();
            Screen::SetOrientation(options.orientation);
            ReadDisplay(window.window);
            Input::SetPlatformPoll([&pump] { pump.Poll(); });
            engine.AddPauseListener([&audio](bool paused) { audio.SetPaused(paused); });

            if (!start(engine)) {
                code = 1;
            } else {
                using Clock = std::chrono::steady_clock;
                auto last = Clock::now();
                auto nextFrame = last;
                for (long frame = 1; !engine.quitRequested(); ++frame) {
                    const auto now = Clock::now();
                    float dt = std::chrono::duration<float>(now - last).count();
                    last = now;
                    if (capture) dt = 1.0f / 60.0f;
                    engine.Step(std::clamp(dt, 0.0f, 0.25f));
                    const bool lastFrame = options.frames >= 0 && frame >= options.frames;
                    if (capture && lastFrame) {
                        RasterImage image;
                        std::string error;
                        if (!CaptureRenderer(window.renderer, image, error) || !SavePng(image, options.screenshotPath, error)) {
                            std::fprintf(stderr, "artillery: cannot write the screenshot %s: %s\n", options.screenshotPath.c_str(),
                                         error.c_str());
                            code = 1;
                        }
                    }
                    SDL_RenderPresent(window.renderer);
                    if (lastFrame) break;
                    if (capture) continue;
                    // Frame limiter: the target frame rate, else the display's pace (vsync) or 60.
                    int target = engine.targetFrameRate();
                    if (target <= 0 && !window.vsync) target = 60;
                    if (target > 0) {
                        nextFrame += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / target));
                        const auto after = Clock::now();
                        if (nextFrame < after - std::chrono::milliseconds(100)) nextFrame = after; // fell far behind
                        if (nextFrame > after) std::this_thread::sleep_until(nextFrame);
                    } else {
                        nextFrame = Clock::now();
                    }
                }
            }
            engine.Quit();
            Files::Flush();
            Input::SetPlatformPoll(nullptr);
            audio.Close();
            RenderModule::Get().SetRenderer(nullptr);
        }
    }
    IMG_Quit();
    SDL_Quit();
    return code;
}

} // namespace Eng::Sdl
