// Starts the game: a desktop window, or a headless run for tests and CI.
#include "content/Content.h"
#include "content/debugger/LogConsoleContent.h"
#include "engine/backend/sdl/SdlDesktop.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/PlatformRuntime.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

struct Options {
    bool headless = false;
    long frames = -1;
    std::string dataDir;
    std::string scene;      // empty: the game's first scene
    std::string screenshot; // PNG of the last frame
    Eng::Sdl::DesktopOptions desktop;
};

void PrintUsage() {
    std::fprintf(stderr,
                 "usage: artillery [--headless] [--frames N] [--data-dir DIR] [--scene NAME]\n"
                 "                 [--screenshot FILE] [--fullscreen] [--console] [--safe-area L,T,R,B]\n"
                 "  --headless          run without a window (null renderer and audio)\n"
                 "  --frames N          stop after N frames\n"
                 "  --data-dir DIR      keep saves and settings in DIR\n"
                 "  --scene NAME        start at the scene NAME instead of the first one\n"
                 "  --screenshot FILE   write frame N (--frames N, default 1) as a PNG and quit\n"
                 "  --fullscreen        start in fullscreen (F11 or Alt+Enter toggles)\n"
                 "  --console           add the developer log console (a Log button, bottom left)\n"
                 "  --orientation O     landscape-left (default) or landscape-right, as the screen reports it\n"
                 "  --safe-area L,T,R,B pixels kept clear at the left, top, right and bottom edges\n");
}

bool ParseOptions(int argc, char** argv, Options& out) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--headless") {
            out.headless = true;
        } else if (arg == "--frames" && i + 1 < argc) {
            std::string_view v = argv[++i];
            long n = 0;
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
            if (ec != std::errc() || p != v.data() + v.size() || n < 0) {
                std::fprintf(stderr, "artillery: --frames needs a non-negative whole number, got '%s'\n", argv[i]);
                return false;
            }
            out.frames = n;
        } else if (arg == "--data-dir" && i + 1 < argc) {
            out.dataDir = argv[++i];
        } else if (arg == "--scene" && i + 1 < argc) {
            out.scene = argv[++i];
        } else if (arg == "--screenshot" && i + 1 < argc) {
            out.screenshot = argv[++i];
        } else if (arg == "--orientation" && i + 1 < argc) {
            const std::string_view o = argv[++i];
            if (o == "landscape-left") out.desktop.orientation = Eng::ScreenOrientation::LandscapeLeft;
            else if (o == "landscape-right") out.desktop.orientation = Eng::ScreenOrientation::LandscapeRight;
            else {
                std::fprintf(stderr, "artillery: --orientation takes landscape-left or landscape-right, got '%s'\n", argv[i]);
                return false;
            }
        } else if (arg == "--console") {
            Content::SetLogConsoleEnabled(true);
        } else if (arg == "--fullscreen") {
            out.desktop.fullscreen = true;
        } else if (arg == "--safe-area" && i + 1 < argc) {
            auto& d = out.desktop;
            if (std::sscanf(argv[++i], "%d,%d,%d,%d", &d.safeLeft, &d.safeTop, &d.safeRight, &d.safeBottom) != 4 ||
                d.safeLeft < 0 || d.safeTop < 0 || d.safeRight < 0 || d.safeBottom < 0) {
                std::fprintf(stderr, "artillery: --safe-area needs four non-negative whole numbers L,T,R,B, got '%s'\n", argv[i]);
                return false;
            }
        } else if (arg == "--help" || arg == "-h") {
            PrintUsage();
            std::exit(0);
        } else {
            std::fprintf(stderr, "artillery: unknown option '%s'\n", argv[i]);
            PrintUsage();
            return false;
        }
    }
    return true;
}

bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

bool LoadGameData() {
    try {
        Content::LoadData();
        return true;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "artillery: cannot start, the game data is damaged:\n%s\n", e.what());
        return false;
    }
}

// Registers the content and loads the first scene (or the one asked for).
bool StartGame(Eng::Engine& engine, const Options& options) {
    if (!LoadGameData()) return false;
    Eng::InstallPlatformServices(engine);
    Content::RegisterAll();
    const std::string& scene = options.scene.empty() ? Content::FirstSceneName() : options.scene;
    if (!Eng::SceneManager::HasScene(scene)) {
        std::fprintf(stderr, "artillery: there is no scene named '%s'\n", scene.c_str());
        return false;
    }
    Eng::SceneManager::LoadSceneAsync(scene, Eng::LoadSceneMode::Single).task.Forget();
    return true;
}

int RunHeadless(const Options& options) {
    Eng::Engine engine(Eng::EngineConfig{.headless = true});
    if (!StartGame(engine, options)) return 1;
    const float dt = 1.0f / 60.0f;
    for (long frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
        engine.Step(dt);
        if (engine.quitRequested()) break;
    }
    engine.Quit();
    Eng::Files::Flush();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) return 2;
    if (!options.dataDir.empty()) Eng::Files::SetPersistentDataPath(options.dataDir);

    if (options.headless && !options.screenshot.empty()) {
        std::fprintf(stderr, "artillery: --screenshot needs the window; leave out --headless\n");
        return 2;
    }
    if (options.headless) return RunHeadless(options);
    if (!HasDisplay()) {
        std::fprintf(stderr, "artillery: no display found (DISPLAY is not set); run with --headless to play without a window\n");
        return 1;
    }
    options.desktop.frames = options.frames;
    options.desktop.screenshotPath = options.screenshot;
    if (!options.screenshot.empty() && options.desktop.frames < 1) options.desktop.frames = 1;
    return Eng::Sdl::RunDesktop(options.desktop, [&options](Eng::Engine& engine) { return StartGame(engine, options); });
}
