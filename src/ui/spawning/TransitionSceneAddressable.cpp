/*
 * Begins a scene load when the component starts and polls its handle once a frame until it is
 * done.
 */
#include "src/ui/spawning/TransitionSceneAddressable.h"

#include "engine/assets/Assets.h"
#include "engine/tasks/Scheduler.h"

namespace MorvaGames::Core::UINavigator {

namespace {
constexpr int kScenePriority = 100;
}

void TransitionSceneAddressable::Awake() {
    // Without editor data, a keyScene already set on the component is kept and loaded.
    if (dataSceneTransition) keyScene = dataSceneTransition->keyAddressableScene;
}

void TransitionSceneAddressable::Start() { LoadScene().Forget(); }

Eng::Task<void> TransitionSceneAddressable::LoadScene() {
    operationHandle = Eng::Assets::LoadSceneAsync(keyScene, Eng::LoadSceneMode::Single, true, kScenePriority);
    while (!operationHandle.IsDone()) co_await Eng::Tasks::NextFrame();
}

} // namespace MorvaGames::Core::UINavigator
