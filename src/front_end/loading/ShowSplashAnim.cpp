#include "src/front_end/loading/ShowSplashAnim.h"

#include "src/front_end/loading/LoadingController.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"

#include <exception>
#include <string>

namespace Velk21::Loading {

namespace {
bool DataLoaded() { return LoadingController::IsInited; }
} // namespace

void ShowSplashAnim::Start() { Run().Forget(); }

Eng::Task<void> ShowSplashAnim::Run() {
    co_await Eng::Tasks::Delay(kDelayBeforeLoadMs);
    co_await Eng::SceneManager::LoadSceneAsync(kLoadingScene, Eng::LoadSceneMode::Additive);
    co_await Eng::Tasks::WaitUntil(&DataLoaded);
    // The home scene's single-mode load, requested by now, may already have removed the splash.
    if (!Eng::SceneManager::GetSceneByName(kOwnScene)) co_return;
    std::string failure;
    try {
        co_await Eng::SceneManager::UnloadSceneAsync(kOwnScene);
    } catch (const std::exception& e) {
        failure = e.what();
    }
    // A splash the home scene's load removed meanwhile is no failure.
    if (!failure.empty() && Eng::SceneManager::GetSceneByName(kOwnScene))
        Eng::Log::Warning("[ShowSplashAnim] unloading the splash: " + failure);
}

} // namespace Velk21::Loading
