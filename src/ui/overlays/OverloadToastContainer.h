#pragma once
#include "src/ui/overlays/Toast.h"
#include "src/ui/spawning/UIContainer.h"

#include <string>

namespace MorvaGames::Core::UINavigator {

// A toast service whose toasts do not interact: each request spawns, shows, waits and releases
// its own toast.
class OverloadToastContainer : public UIContainer {
public:
    // This container, set when it wakes.
    Eng::Ref<OverloadToastContainer> Container;

    // Shows `content` in a toast of `keyAddressable` for `timeShow` seconds (whole milliseconds
    // of game time), then hides and releases it. The toast goes under `parent` when that is
    // given and alive, else under this container.
    Eng::Task<void> ShowToast(std::string keyAddressable, std::string content, float timeShow,
                              Eng::Ref<Eng::Transform> parent = {});

protected:
    void Awake() override;
};

} // namespace MorvaGames::Core::UINavigator
