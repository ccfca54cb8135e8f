#pragma once
#include "engine/core/Component.h"
#include "engine/tasks/Task.h"

#include <string>
#include <vector>

namespace Velk21::Loading {

// Creates the run's persistent objects when it starts: keeps the screen awake, then instantiates
// each template of listObjsToLoad in order (without a parent), each one after the previous has
// been made, and then sets isLoaded. The objects keep themselves alive across scene loads; this
// component belongs to the scene it was created in and goes with it.
class LoadingSceneController : public Eng::Behaviour {
public:
    // Template keys of the persistent objects, in the order they are made.
    std::vector<std::string> listObjsToLoad;

    // False when the process starts; true once every template has been made; never cleared.
    static inline bool isLoaded = false;

protected:
    void Start() override;

private:
    Eng::Task<void> LoadObjects();
};

} // namespace Velk21::Loading
