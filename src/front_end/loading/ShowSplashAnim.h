#pragma once
#include "engine/core/Component.h"
#include "engine/tasks/Task.h"

namespace Velk21::Loading {

// The "SplashAnim" splash: three seconds after it starts it loads "Loading" beside itself, waits
// until the loading flow has loaded the player's data, and then unloads its own scene.
class ShowSplashAnim : public Eng::Behaviour {
public:
    static constexpr const char* kOwnScene = "SplashAnim";
    static constexpr const char* kLoadingScene = "Loading";
    // Milliseconds of game time before the loading scene is requested.
    static constexpr int kDelayBeforeLoadMs = 3000;

protected:
    void Start() override;

private:
    Eng::Task<void> Run();
};

} // namespace Velk21::Loading
