/*
 * Runs each alert as its own coroutine, from dimming the screen to delivering the answer. The
 * Alert overloads normalise their arguments and start RunAlert without waiting; it awaits
 * SpawnAndInitModal and then calls the callback. A shared user count, raised on entry and lowered
 * on each way out, tells the fade-outs whether another alert still needs the overlay. A container
 * has to wake before an alert can open, since it supplies the parent.
 */
#include "src/ui/dialogs/AlertContainer.h"

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

#include <exception>
#include <stdexcept>

namespace MorvaGames::Core::UINavigator {

namespace {
// Throws instead of returning null; SpawnAndInitModal calls it inside its try block, so a missing
// container takes the same cleanup path as a failed load.
Eng::Transform* RegisteredParent() {
    AlertContainer* container = AlertContainer::Container.get();
    if (!container || !container->TransformContainer())
        throw std::runtime_error("[AlertContainer] No alert container is registered");
    return container->TransformContainer();
}

// Holds its own share of the counter, so a fade started under one container keeps asking about
// that container's alerts even after a later Awake has replaced s_open.
std::function<bool()> IdleCheck(std::shared_ptr<detail::OverlayUsers> users) {
    return [users] { return users->count == 0; };
}

// An empty callback stays an empty function, which RunAlert skips; wrapping it would produce a
// callable that throws std::bad_function_call on a Positive answer.
std::function<void(CallbackStatus)> OnPositive(std::function<void()> callback) {
    if (!callback) return {};
    return [callback](CallbackStatus answer) {
        if (answer == CallbackStatus::Positive) callback();
    };
}
} // namespace

void AlertContainer::Awake() {
    UIContainer::Awake();
    Container = Eng::Ref<AlertContainer>(this);
    s_durationBlockOverlay = durationBlockOverlay;
    // A fresh counter, not a reset one: flows still running from an earlier container lower the
    // counter they raised and cannot upset this one's count.
    s_open = std::make_shared<detail::OverlayUsers>();
    if (Eng::GameObject* overlay = modalBlockOverlayOverride.get())
        modalBlockOverlay = detail::MakeOverlay(*overlay, TransformContainer(), "AlertContainer");
}

void AlertContainer::Alert(std::string keyModal, std::string title, std::string content, std::string buttonNeutral) {
    RunAlert(std::move(keyModal), std::move(title), std::move(content), "", "", std::move(buttonNeutral), {}).Forget();
}

void AlertContainer::Alert(std::string keyModal, std::string title, std::string content,
                           std::function<void(CallbackStatus)> callback, std::string buttonPositive,
                           std::string buttonNegative, std::string buttonNeutral) {
    RunAlert(std::move(keyModal), std::move(title), std::move(content), std::move(buttonPositive),
             std::move(buttonNegative), std::move(buttonNeutral), std::move(callback))
        .Forget();
}

void AlertContainer::Alert(std::string keyModal, std::string title, std::string content, std::function<void()> callback,
                           std::string buttonPositive, std::string buttonNegative, std::string buttonNeutral) {
    RunAlert(std::move(keyModal), std::move(title), std::move(content), std::move(buttonPositive),
             std::move(buttonNegative), std::move(buttonNeutral), OnPositive(std::move(callback)))
        .Forget();
}

Eng::Task<void> AlertContainer::RunAlert(std::string keyModal, std::string title, std::string content,
                                         std::string buttonPositive, std::string buttonNegative,
                                         std::string buttonNeutral, std::function<void(CallbackStatus)> onClosed) {
    const CallbackStatus answer =
        co_await SpawnAndInitModal(keyModal, title, content, buttonPositive, buttonNegative, buttonNeutral);
    // Reached only when the flow completes: a failed load or a cancelled alert throws out of the
    // await above, so the callback does not run. A template without an Alert does get here, with
    // None.
    if (onClosed) onClosed(answer);
}

Eng::Task<CallbackStatus> AlertContainer::SpawnAndInitModal(std::string keyModal, std::string title,
                                                            std::string content, std::string buttonPositive,
                                                            std::string buttonNegative, std::string buttonNeutral) {
    // The counter, overlay and duration are copied before the first await, because another
    // container may wake and replace the statics while this flow is suspended.
    std::shared_ptr<detail::OverlayUsers> users = s_open;
    Eng::Ref<Eng::CanvasGroup> overlay = modalBlockOverlay;
    const float duration = s_durationBlockOverlay;
    ++users->count;
    detail::FadeInOverlay(overlay, duration);

    Eng::GameObject* instance = nullptr;
    std::exception_ptr failure;
    try {
        instance = co_await Eng::Assets::InstantiateAsync(keyModal, RegisteredParent());
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // Lowered before the fade so that the idle check no longer counts this alert. With two
        // alerts open the count goes from 2 to 1 when the first ends and the check is false; the
        // second brings it to 0 and the check holds.
        --users->count;
        detail::FadeOutOverlay(overlay, duration, IdleCheck(users)).Forget();
        std::rethrow_exception(failure);
    }
    // The qualified name is needed because the static Alert methods hide the class name inside
    // this class.
    Eng::Ref<UINavigator::Alert> alert(instance->GetComponent<UINavigator::Alert>());
    if (!alert) {
        Eng::Log::Error("[AlertContainer] The template of the key '" + keyModal + "' has no Alert; answering None");
        Eng::Assets::ReleaseInstance(instance);
        --users->count;
        detail::FadeOutOverlay(overlay, duration, IdleCheck(users)).Forget();
        co_return CallbackStatus::None;
    }

    CallbackStatus answer = CallbackStatus::None;
    try {
        answer = co_await alert->Init(title, content, buttonPositive, buttonNegative, buttonNeutral);
    } catch (...) {
        failure = std::current_exception();
    }
    // Success and failure both pass here, so the count drops exactly once for an alert that ran.
    --users->count;
    if (failure) {
        // The reference is tested again because the alert may have been destroyed with its scene
        // during the wait, leaving no instance to release.
        if (alert) Eng::Assets::ReleaseInstance(&alert->gameObject());
        detail::FadeOutOverlay(overlay, duration, IdleCheck(users)).Forget();
        std::rethrow_exception(failure);
    }
    if (alert) Eng::Assets::ReleaseInstance(&alert->gameObject());
    // Awaited here, unlike on the failure paths, so the caller's callback runs after the overlay's
    // fade.
    co_await detail::FadeOutOverlay(overlay, duration, IdleCheck(users));
    co_return answer;
}

} // namespace MorvaGames::Core::UINavigator
