#pragma once
#include "src/ui/spawning/DataSceneTransition.h"

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/tasks/Task.h"

#include <memory>
#include <string>

namespace MorvaGames::Core::UINavigator {

// Loads the scene named by its editor data when it starts (single mode, activated on load,
// priority 100), replacing the scene that holds it. Shows nothing and reports nothing.
class TransitionSceneAddressable : public Eng::Behaviour {
public:
    // The editor data naming the scene.
    std::shared_ptr<DataSceneTransition> dataSceneTransition;
    // The key, copied from the editor data when the component wakes.
    std::string keyScene;
    // The load this component started.
    Eng::SceneLoadHandle operationHandle;

protected:
    void Awake() override;
    void Start() override;

private:
    Eng::Task<void> LoadScene();
};

} // namespace MorvaGames::Core::UINavigator
