/*
 * Runs the engine in an SDL window: sets up SDL, window, renderer, sound and input, then steps,
 * presents and paces frames until a quit is requested or the frame count is reached. Input arrives
 * through a platform poll that drains the SDL event pump, and a resize comes back into
 * UpdateScreen, which refreshes the pump's metrics and the Screen values together. Scopes fix the
 * teardown order of a run: pump, renderer and engine go before the sound device, which goes before
 * the window.
 */
#include "engine/backend/sdl/SdlDesktop.h"

#include "engine/audio/AudioOutput.h"
#include "engine/backend/sdl/SdlAudio.h"
#include "engine/backend/sdl/SdlEventPump.h"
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
#include <memory>
#include <thread>

namespace Eng::Sdl {

namespace {

// Owns both SDL handles. The renderer is destroyed first because it belongs to the window.
struct Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool vsync = false;
    ~Window() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
    }
};

// The screen's size and safe area from the window.
void UpdateScreen(const Window& window, const DesktopOptions& options, SdlEventPump& pump) {
    int w = 0, h = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(window.renderer, &w, &h);
    SDL_GetWindowSize(window.window, &ww, &wh);
    pump.SetMetrics(w, h, ww, wh);
    Screen::SetSize(w, h);
    const int l = options.safeLeft, r = options.safeRight, t = options.safeTop, b = options.safeBottom;
    // The safe area is measured from the bottom-left: 1280x720 with safeLeft 40 and safeTop 30
    // gives x 40, y 0, width 1240, height 690. Insets larger than the window still leave 1 pixel
    // each way.
    if (l || r || t || b) {
        Screen::SetSafeArea(Rect(static_cast<float>(l), static_cast<float>(b), static_cast<float>(std::max(1, w - l - r)),
                                 static_cast<float>(std::max(1, h - t - b))));
    } else {
        Screen::ResetSafeArea();
    }
}

bool OpenWindow(const DesktopOptions& options, Window& out) {
    // High DPI lets the drawable have more pixels than the window has units, which is why
    // UpdateScreen asks for both sizes.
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
        // Asking for vsync does not guarantee it, so the flag is read back; the frame limiter
        // relies on this answer.
        out.vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        Log::Info(std::string("Drawing with the ") + info.name + " renderer" + (out.vsync ? ", vsync on" : ""));
    }
    return true;
}

// A failed display lookup is negative and falls back to display 0. SDL reports a refresh rate of 0
// when it does not know it, and an unknown DPI leaves the Screen value as it was.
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
    // Stops SDL from making mouse events out of touches and touches out of mouse events, so one
    // press is not delivered twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Linear filtering; SDL reads this hint when a texture is created, so it has to be set before
    // any are.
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
        // Declared outside the engine's scope because the pause listener keeps a reference to it.
        SdlAudio audio;
        const bool capture = !options.screenshotPath.empty();
        {
            Engine engine(EngineConfig{.headless = false});
            auto renderer = std::make_shared<SdlRenderer>(window.renderer);
            RenderModule::Get().SetRenderer(renderer);
            if (options.sound && audio.Open()) AudioModule::Get().SetOutput(audio.mixer());
            SdlEventPump pump(engine, window.window);
            pump.SetResizeHandler([&window, &options, &pump] { UpdateScreen(window, options, pump); });
            // Called once by hand so that `start` already sees the real screen size, without
            // waiting for a resize event.
            UpdateScreen(window, options, pump);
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
                    // A stall of 2 s, such as a dragged window, advances the game by only 0.25 s.
                    engine.Step(std::clamp(dt, 0.0f, 0.25f));
                    // Frames count from 1: a limit of 3 ends after the third, 0 still runs one,
                    // and a negative limit never ends the loop.
                    const bool lastFrame = options.frames >= 0 && frame >= options.frames;
                    // Read back before presenting, since the back buffer's content is undefined
                    // afterwards.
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
                    const bool minimised = (SDL_GetWindowFlags(window.window) & SDL_WINDOW_MINIMIZED) != 0;
                    const double refresh = std::max(30.0, Screen::currentRefreshRate().value());
                    // Vsync paces the frames when presenting waits for the display; when it does
                    // not (a hidden window, a virtual display), the limiter keeps to the refresh.
                    const bool paced = window.vsync && !minimised && dt >= 0.5 / refresh;
                    // At 60 Hz the threshold is about 8.3 ms: a frame time of 2 ms shows that
                    // presenting did not wait, so the limiter takes over at 60. A positive engine
                    // target is kept, vsync or not.
                    if (target <= 0 && !paced) target = static_cast<int>(std::lround(refresh));
                    // The target is positive here, because a minimised window never counts as
                    // paced.
                    if (minimised) target = std::min(target, 30);
                    if (target > 0) {
                        // The deadline moves on from the previous deadline and not from now, so a
                        // frame that ends 5 ms late shortens the next wait instead of slowing the
                        // average rate. Beyond 100 ms the debt is dropped, or a burst of unpaced
                        // frames would follow.
                        nextFrame += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / target));
                        const auto after = Clock::now();
                        if (nextFrame < after - std::chrono::milliseconds(100)) nextFrame = after; // fell far behind
                        if (nextFrame > after) std::this_thread::sleep_until(nextFrame);
                    } else {
                        // Keeps the deadline current while vsync paces, so the limiter has no old
                        // debt when it takes over.
                        nextFrame = Clock::now();
                    }
                }
            }
            engine.Quit();
            Files::Flush();
            // The poll refers to the pump, which dies at the end of this scope.
            Input::SetPlatformPoll(nullptr);
            audio.Close();
            // The renderer's textures belong to window.renderer, so the module must let go of it
            // before the window closes.
            RenderModule::Get().SetRenderer(nullptr);
        }
    }
    IMG_Quit();
    SDL_Quit();
    return code;
}

} // namespace Eng::Sdl
