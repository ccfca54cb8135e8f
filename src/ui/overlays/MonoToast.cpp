#include "src/ui/overlays/MonoToast.h"

#include "src/ui/overlays/detail/ToastTiming.h"

#include "engine/assets/Assets.h"
#include "engine/tasks/Scheduler.h"

#include <stdexcept>

namespace MorvaGames::Core::UINavigator {

// One request's toast and the source that cuts its stay short.
struct MonoToast::Flow {
    Eng::Ref<Toast> toast;
    std::shared_ptr<Eng::CancellationTokenSource> cancel;
};

namespace {
struct State {
    Eng::Ref<MonoToast> container;
    std::shared_ptr<MonoToast::Flow> current;     // _currentToast and the stay it belongs to
    bool isCurrentToastShowed = false;            // _isCurrentToastShowed
    std::shared_ptr<Eng::CancellationTokenSource> cancelToken;  // _cancelToken
};
State& S() {
    static State state;
    return state;
}

bool Live(const std::shared_ptr<MonoToast::Flow>& f) { return f && f->toast; }

void Release(const Eng::Ref<Toast>& toast) {
    if (toast) Eng::Assets::ReleaseInstance(&toast->gameObject());
}
} // namespace

MonoToast* MonoToast::Container() { return S().container.get(); }

Toast* MonoToast::CurrentToast() { return Live(S().current) ? S().current->toast.get() : nullptr; }

void MonoToast::Awake() {
    UIContainer::Awake();
    S().container = this;
}

Eng::Task<void> MonoToast::CutShort(std::shared_ptr<Flow> flow) {
    if (flow->cancel) flow->cancel->Cancel();
    if (flow->toast) co_await flow->toast->OnHide();
    Release(flow->toast);
    if (S().current == flow) S().current.reset();
}

Eng::Task<void> MonoToast::ShowToast(std::string keyAddressable, std::string content, float timeShow,
                                     Eng::Ref<Eng::Transform> parent) {
    State& s = S();
    if (Live(s.current)) {
        if (!s.isCurrentToastShowed) co_return;
        // Fully shown, in its stay or its final hide: the request that spawned it stops at once
        // and touches it no more; this one hides it (again, if it was already hiding) and
        // releases it.
        auto old = s.current;
        if (s.cancelToken) s.cancelToken->Cancel();
        if (old->cancel) old->cancel->Cancel();
        if (old->toast) {
            try {
                co_await old->toast->OnHide();
            } catch (const Eng::OperationCanceledException&) {
                // The old toast was released under its hide (by its own request): go on.
            }
        }
        if (Live(s.current)) Release(s.current->toast);
        s.current.reset();
    }

    s.isCurrentToastShowed = false;
    auto flow = std::make_shared<Flow>();
    flow->cancel = std::make_shared<Eng::CancellationTokenSource>();
    s.cancelToken = flow->cancel;

    Eng::Transform* under = parent ? parent.get() : nullptr;
    if (!under) {
        if (!s.container) throw std::logic_error("[MonoToast] no toast container has woken");
        under = s.container->TransformContainer();
    }
    Eng::GameObject* instance = co_await Eng::Assets::InstantiateAsync(keyAddressable, under);
    Toast* toast = instance ? instance->GetComponent<Toast>() : nullptr;
    if (!toast) co_return;  // not tracked: the copy stays where it was spawned
    flow->toast = toast;

    // Two spawns that overlapped while loading: the earlier toast gives way to this one.
    if (Live(s.current) && s.current != flow) CutShort(s.current).Forget();
    s.current = flow;

    toast->Init(content);
    co_await toast->OnShow();
    // Cut short while it was appearing (a later spawn took the slot): end as cut short.
    if (flow->cancel->IsCancellationRequested()) throw Eng::OperationCanceledException();

    s.isCurrentToastShowed = true;
    const int milliseconds = detail::StayMilliseconds(timeShow);
    co_await Eng::Tasks::Delay(milliseconds, false, flow->cancel->Token());

    if (!flow->toast) co_return;  // gone with its scene
    co_await flow->toast->OnHide();
    Release(flow->toast);
    if (s.current == flow) s.current.reset();
}

} // namespace MorvaGames::Core::UINavigator
