/*
 * Loads modals, stacks them and decides when the shared overlay may leave. Show spawns a modal,
 * starts its Init and pushes it; Pop removes the top one, hides it and releases it. The overlay is
 * wanted while the stack holds a modal or a spawn is under way, so both the stack and the user
 * count feed the idle check.
 */
#include "src/ui/dialogs/ModalContainer.h"

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"

#include <exception>
#include <stdexcept>

namespace MorvaGames::Core::UINavigator {

namespace {
Eng::Transform* RegisteredParent() {
    ModalContainer* container = ModalContainer::Container.get();
    if (!container || !container->TransformContainer())
        throw std::runtime_error("[ModalContainer] No modal container is registered");
    return container->TransformContainer();
}

std::function<bool()> IdleCheck(std::shared_ptr<detail::OverlayUsers> users) {
    return [users] { return ModalContainer::stackModal.empty() && users->count == 0; };
}
} // namespace

void ModalContainer::Awake() {
    UIContainer::Awake();
    stackModal = {};
    s_showing = std::make_shared<detail::OverlayUsers>();
    s_durationBlockOverlay = durationBlockOverlay;
    Container = Eng::Ref<ModalContainer>(this);
    if (Eng::GameObject* overlay = modalBlockOverlay.get())
        s_modalBlockOverlay = detail::MakeOverlay(*overlay, TransformContainer(), "ModalContainer");
}

Eng::Task<Modal*> ModalContainer::Show(std::string keyModal, std::string title) {
    return SpawnAndInitModal(std::move(keyModal), std::move(title));
}

Eng::Task<Modal*> ModalContainer::SpawnAndInitModal(std::string keyModal, std::string title) {
    std::shared_ptr<detail::OverlayUsers> users = s_showing;
    Eng::Ref<Eng::CanvasGroup> overlay = s_modalBlockOverlay;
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
    // Null covers both a failed load and a template without a Modal; an empty `failure` tells the
    // second case apart.
    Modal* modal = instance ? instance->GetComponent<Modal>() : nullptr;
    // There is no await between this and the push below, so this flow does not suspend while its
    // modal is neither counted nor stacked.
    --users->count;
    if (!modal) {
        if (!failure) {
            failure = std::make_exception_ptr(
                std::runtime_error("[ModalContainer] The template of the key '" + keyModal + "' has no Modal"));
            Eng::Assets::ReleaseInstance(instance);
        }
        detail::FadeOutOverlay(overlay, duration, IdleCheck(users)).Forget();
        std::rethrow_exception(failure);
    }
    // Not awaited: the caller receives the modal while Init is still waiting for its frame, which
    // is the time to fill in content.
    modal->Init(title).Forget();
    stackModal.emplace_back(modal);
    co_return modal;
}

Eng::Task<void> ModalContainer::Pop() {
    if (!stackModal.empty()) {
        Eng::Ref<Modal> modal = stackModal.back();
        // Removed before the hide is awaited, so a second Pop during the transition takes the next
        // modal. With A below B, the first call takes B and the second takes A.
        stackModal.pop_back();
        co_await modal->OnHide();
        Eng::Assets::ReleaseInstance(&modal->gameObject());
    }
    // Tested after the hide, since a Show may have pushed a modal meanwhile.
    if (stackModal.empty())
        co_await detail::FadeOutOverlay(s_modalBlockOverlay, s_durationBlockOverlay, IdleCheck(s_showing));
}

} // namespace MorvaGames::Core::UINavigator
