#pragma once
#include "src/ui/overlays/Toast.h"
#include "src/ui/spawning/UIContainer.h"

#include "engine/tasks/Cancellation.h"

#include <memory>
#include <string>

namespace MorvaGames::Core::UINavigator {

// The game's toast service: one toast at a time. A request that comes while the current toast is
// still appearing is dropped; one that comes later cuts the current toast short (hidden and
// released) and then shows its own.
class MonoToast : public UIContainer {
public:
    // Shows `content` in a toast spawned from `keyAddressable` under `parent` (under the toast
    // container that woke last when `parent` is empty), for `timeShow` seconds (truncated to
    // whole milliseconds of game time), then hides and releases it. A request cut short ends
    // as cancelled.
    static Eng::Task<void> ShowToast(std::string keyAddressable, std::string content, float timeShow,
                                     Eng::Ref<Eng::Transform> parent = {});

    // The toast container that woke last.
    static MonoToast* Container();
    // The tracked toast, or nullptr.
    static Toast* CurrentToast();

    // One request's toast and the source that cuts its stay short.
    struct Flow;

protected:
    void Awake() override;

private:
    static Eng::Task<void> CutShort(std::shared_ptr<Flow> flow);
};

} // namespace MorvaGames::Core::UINavigator
