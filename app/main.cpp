// Starts the game: a desktop window, or a headless run for tests and CI.
#include "app/CommandLine.h"
#include "content/Content.h"
#include "content/debugger/LogConsoleContent.h"
#include "content/front_end/home/ScreenPreview.h"
#include "content/startup/BattleStart.h"
#include "engine/backend/sdl/SdlDesktop.h"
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

// Either an X11 or a Wayland display will do. A variable that is set but empty counts as missing.
bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

// Turns an exception from loading into a printed message and false, so that the run functions can
// end with an exit status.
bool LoadGameData() {
    try {
        Content::LoadData();
        return true;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "artillery: cannot start, the game data is damaged:\n%s\n", e.what());
        return false;
    }
}

// Registers the content and loads the first scene (or the one asked for; a campaign battle asked
// for starts from the Loading scene, which loads the player's data first).
bool StartGame(Eng::Engine& engine, const App::Options& options) {
    // Comes first, so damaged data stops the start before any service is installed or content
    // registered.
    if (!LoadGameData()) return false;
    Eng::InstallPlatformServices(engine);
    Content::RegisterAll();
    // If FirstSceneName returns a temporary, binding it to a const reference keeps it alive until
    // the function ends.
    const std::string& scene = options.scene.empty() ? Content::FirstSceneName() : options.scene;
    // The name comes from the user, so it is checked after registration, when the content's scenes
    // are known, and before anything tries to load it.
    if (!Eng::SceneManager::HasScene(scene)) {
        std::fprintf(stderr, "artillery: there is no scene named '%s'\n", scene.c_str());
        return false;
    }
    Content::StartAtScene(scene);
    return true;
}

int RunHeadless(const App::Options& options) {
    Eng::Engine engine(Eng::EngineConfig{.headless = true});
    if (!StartGame(engine, options)) return 1;
    const float dt = 1.0f / 60.0f;
    // A negative count runs until the game asks to quit, and 0 steps no frame at all. Each step
    // advances a fixed 1/60 s however long it really takes, so "--frames 120" plays two seconds of
    // game time.
    for (int64_t frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
        engine.Step(dt);
        if (engine.quitRequested()) break;
    }
    engine.Quit();
    // Flushing after Quit also covers files written while the engine shuts down.
    Eng::Files::Flush();
    return 0;
}

int RunDesktop(const App::Options& options) {
    Eng::Sdl::DesktopOptions desktop;
    desktop.fullscreen = options.fullscreen;
    desktop.safeLeft = options.safeLeft;
    desktop.safeTop = options.safeTop;
    desktop.safeRight = options.safeRight;
    desktop.safeBottom = options.safeBottom;
    desktop.orientation = options.landscapeRight ? Eng::ScreenOrientation::LandscapeRight
                                                 : Eng::ScreenOrientation::LandscapeLeft;
    desktop.frames = static_cast<long>(options.frames);
    desktop.screenshotPath = options.screenshot;
    // A screenshot needs a frame to show, so both the default -1 and an explicit 0 become 1;
    // without this, -1 would set no end to the run.
    if (!options.screenshot.empty() && desktop.frames < 1) desktop.frames = 1;
    // The lambda holds `options` by reference, which works because the object belongs to main and
    // outlives this call.
    return Eng::Sdl::RunDesktop(desktop, [&options](Eng::Engine& engine) { return StartGame(engine, options); });
}

} // namespace

// Exit status 2 means the command line or data directory was refused, 1 that the game could not
// start, and 0 covers the help text and a normal headless run.
int main(int argc, char** argv) {
    // Skips the program name. The test covers an argc of 0, where argv + 1 would lie past the end
    // of the range.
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
    // Done before either run function creates an engine or loads data, so that the chosen
    // directory is in force from the start.
    if (options.dataDirGiven) {
        const std::string problem = App::PrepareDataDir(options.dataDir);
        if (!problem.empty()) {
            std::fprintf(stderr, "artillery: %s\n", problem.c_str());
            return 2;
        }
        Eng::Files::SetPersistentDataPath(options.dataDir);
    }

    // Each option is valid alone, so the parser accepts the pair and the conflict is caught here.
    if (options.headless && !options.screenshot.empty()) {
        std::fprintf(stderr, "artillery: --screenshot needs the window; leave out --headless\n");
        return 2;
    }
    if (options.console) Content::SetLogConsoleEnabled(true);
    if (!options.openScreen.empty()) Content::ScreenPreview::Set(options.openScreen, options.openBattle);
    // Headless runs branch off before the display check, which lets them work on a machine without
    // a screen.
    if (options.headless) return RunHeadless(options);
    if (!HasDisplay()) {
        std::fprintf(stderr, "artillery: no display found (DISPLAY is not set); run with --headless to play without a window\n");
        return 1;
    }
    return RunDesktop(options);
}
