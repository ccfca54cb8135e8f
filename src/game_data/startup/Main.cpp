/*
 * Waits until a LoadingDataFlag can be found, then loads the loading controller's template and
 * instantiates it; a missing template is logged and nothing is created.
 */
#include "src/game_data/startup/Main.h"

#include "src/front_end/loading/LoadingDataFlag.h"

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"

namespace {

bool LoadingSceneIsPresent() { return Eng::FindAnyObjectByType<LoadingDataFlag>() != nullptr; }

Eng::Task<void> StartLoading() {
    co_await Eng::Tasks::WaitUntil(&LoadingSceneIsPresent);
    Eng::GameObject* controller = Eng::Assets::Load(Main::kLoadingSceneControllerPath);
    if (!controller) {
        Eng::Log::Error(std::string("[Main] no template at '") + Main::kLoadingSceneControllerPath +
                        "'; the game data cannot be loaded");
        co_return;
    }
    Eng::Instantiate(*controller);
}

} // namespace

// Forget lets the task run on by itself, since the hook cannot await it.
void Main::OnRuntimeMethodLoad() { StartLoading().Forget(); }
