/*
 * Runs two independent strands from Awake: a one-second alpha tween on the logo, and a forgotten
 * coroutine that loads the next scene and removes the splash. Neither waits for the other, so a
 * short delay does not hold the scene load back until the fade ends.
 */
#include "src/front_end/loading/ShowSplash.h"

#include "src/front_end/loading/LoadingSceneController.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/tween/Tween.h"

#include <exception>

namespace {
constexpr float kFadeSeconds = 1.0f;

bool PersistentObjectsLoaded() { return Velk21::Loading::LoadingSceneController::isLoaded; }
} // namespace

void ShowSplash::Awake() {
    if (Eng::Image* image = splashImage.get()) {
        Eng::Ref<Eng::Image> target(image);
        Eng::Tween::To<float>(
            target, [target] { return target->color().a; },
            [target](float a) {
                // Only alpha is replaced, so the image keeps its tint.
                Eng::Color c = target->color();
                c.a = a;
                target->SetColor(c);
            },
            1.0f, kFadeSeconds);
    }
    Run().Forget();
}

Eng::Task<void> ShowSplash::Run() {
    co_await Eng::Tasks::Delay(delay);
    co_await Eng::SceneManager::LoadSceneAsync(keyLoadScene, Eng::LoadSceneMode::Additive);
    // A finished scene load does not yet mean the persistent objects exist, so the static flag is
    // awaited separately.
    co_await Eng::Tasks::WaitUntil(&PersistentObjectsLoaded);
    co_await Eng::Tasks::Delay(delay);
    // The home scene's single-mode load usually removes the splash first: nothing is left to
    // unload then.
    if (Eng::SceneManager::GetSceneByName(kOwnScene)) {
        // The message is kept outside the handler so that a failed unload still reaches the scene
        // check and the destroy step below.
        std::string failure;
        try {
            co_await Eng::SceneManager::UnloadSceneAsync(kOwnScene);
        } catch (const std::exception& e) {
            failure = e.what();
        }
        // A splash the home scene's load removed meanwhile is no failure.
        if (!failure.empty() && Eng::SceneManager::GetSceneByName(kOwnScene))
            Eng::Log::Warning("[ShowSplash] unloading the splash: " + failure);
    }
    // The unload may have destroyed this component during the await, so its own life is tested
    // before its object is touched.
    if (IsAlive() && HasGameObject() && gameObject().IsAlive()) Eng::Destroy(&gameObject());
}
