#pragma once
#include "engine/core/Component.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Graphic.h"

#include <cstdint>
#include <string>

// The "Logo" splash: fades the logo in, loads the loading scene beside itself, waits until the
// run's persistent objects exist, and then unloads its own scene.
class ShowSplash : public Eng::Behaviour {
public:
    // Asset key of the loading scene.
    std::string keyLoadScene = "Loading";
    // Milliseconds of game time before the load and again before leaving.
    int32_t delay = 0;
    // The logo, faded to full opacity over one second (may be empty).
    Eng::Ref<Eng::Image> splashImage;

    static constexpr const char* kOwnScene = "Logo";

protected:
    void Awake() override;

private:
    Eng::Task<void> Run();
};
