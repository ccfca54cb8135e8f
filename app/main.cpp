// Starts the game: a desktop window, or a headless run for tests and CI.
#include "content/Content.h"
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
};

void PrintUsage() {
    std::fprintf(stderr,
                 "usage: artillery [--headless] [--frames N] [--data-dir DIR]\n"
                 "  --headless      run without a window (null renderer and audio)\n"
                 "  --frames N      stop after N frames\n"
                 "  --data-dir DIR  keep saves and settings in DIR\n");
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

int RunHeadless(const Options& options) {
    if (!LoadGameData()) return 1;
    Eng::Engine engine(Eng::EngineConfig{.headless = true});
    Eng::InstallPlatformServices(engine);
    Content::RegisterAll();
    Eng::SceneManager::LoadSceneAsync(Content::FirstSceneName(), Eng::LoadSceneMode::Single).task.Forget();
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

    if (options.headless) return RunHeadless(options);
    if (!HasDisplay()) {
        std::fprintf(stderr, "artillery: no display found (DISPLAY is not set); run with --headless to play without a window\n");
        return 1;
    }
    std::fprintf(stderr, "artillery: the desktop window is not available in this build yet; run with --headless\n");
    return 1;
}
