/*
 * Runs each toast request as its own coroutine. The toast is held only in a local reference, with
 * no shared slot, so requests may overlap freely.
 */
#include "src/ui/overlays/OverloadToastContainer.h"

#include "src/ui/overlays/detail/ToastTiming.h"

#include "engine/assets/Assets.h"
#include "engine/tasks/Scheduler.h"

namespace MorvaGames::Core::UINavigator {

void OverloadToastContainer::Awake() {
    UIContainer::Awake();
    Container = this;
}

Eng::Task<void> OverloadToastContainer::ShowToast(std::string keyAddressable, std::string content, float timeShow,
                                                  Eng::Ref<Eng::Transform> parent) {
    Eng::Transform* under = parent ? parent.get() : TransformContainer();
    Eng::GameObject* instance = co_await Eng::Assets::InstantiateAsync(keyAddressable, under);
    Eng::Ref<Toast> toast = instance ? instance->GetComponent<Toast>() : nullptr;
    if (!toast) co_return;
    toast->Init(content);
    co_await toast->OnShow();
    // No cancellation token is passed, so a later request cannot shorten this stay; 1.25 seconds
    // waits 1250 ms.
    co_await Eng::Tasks::Delay(detail::StayMilliseconds(timeShow));
    // The toast can be destroyed during the stay or the hide, so the reference is tested after
    // both awaits.
    if (!toast) co_return;
    co_await toast->OnHide();
    if (toast) Eng::Assets::ReleaseInstance(&toast->gameObject());
}

} // namespace MorvaGames::Core::UINavigator
