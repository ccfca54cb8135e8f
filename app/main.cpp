// Starts the game: a desktop window, or a headless run for tests and CI.
#include "app/CommandLine.h"
#include "content/Content.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/PlatformRuntime.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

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

int RunHeadless(const App::Options& options) {
    if (!LoadGameData()) return 1;
    Eng::Engine engine(Eng::EngineConfig{.headless = true});
    Eng::InstallPlatformServices(engine);
    Content::RegisterAll();
    Eng::SceneManager::LoadSceneAsync(Content::FirstSceneName(), Eng::LoadSceneMode::Single).task.Forget();
    const float dt = 1.0f / 60.0f;
    for (int64_t frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
        engine.Step(dt);
        if (engine.quitRequested()) break;
    }
    engine.Quit();
    Eng::Files::Flush();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const App::ParseResult parsed = App::ParseCommandLine(args);
    if (parsed.options.help) {
        std::fputs(App::Usage().c_str(), stdout);
        return 0;
    }
    if (!parsed.ok()) {
        std::fprintf(stderr, "artillery: %s\n%s", parsed.error.c_str(), App::Usage().c_str());
        return 2;
    }
    const App::Options& options = parsed.options;
    if (options.dataDirGiven) {
        const std::string problem = App::PrepareDataDir(options.dataDir);
        if (!problem.empty()) {
            std::fprintf(stderr, "artillery: %s\n", problem.c_str());
            return 2;
        }
        Eng::Files::SetPersistentDataPath(options.dataDir);
    }

    if (options.headless) return RunHeadless(options);
    if (!HasDisplay()) {
        std::fprintf(stderr, "artillery: no display found (DISPLAY is not set); run with --headless to play without a window\n");
        return 1;
    }
    std::fprintf(stderr, "artillery: the desktop window is not available in this build yet; run with --headless\n");
    return 1;
}
