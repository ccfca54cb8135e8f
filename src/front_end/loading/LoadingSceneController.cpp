#include "src/front_end/loading/LoadingSceneController.h"

#include "engine/assets/Assets.h"
#include "engine/input/Screen.h"
#include "engine/log/Log.h"

#include <exception>

namespace Velk21::Loading {

void LoadingSceneController::Start() {
    Eng::Screen::SetSleepTimeout(Eng::SleepTimeout::NeverSleep);
    LoadObjects().Forget();
}

Eng::Task<void> LoadingSceneController::LoadObjects() {
    // A copy: the list is editor data of an object that may go while the copies are made.
    const std::vector<std::string> keys = listObjsToLoad;
    for (const std::string& key : keys) {
        std::string failure;
        try {
            co_await Eng::Assets::InstantiateAsync(key, nullptr);
        } catch (const std::exception& e) {
            failure = e.what();
        }
        if (!failure.empty()) {
            Eng::Log::Error("[LoadingSceneController] cannot create the start-up object '" + key + "': " + failure +
                            "; the remaining ones are not created");
            co_return;
        }
    }
    isLoaded = true;
}

} // namespace Velk21::Loading
