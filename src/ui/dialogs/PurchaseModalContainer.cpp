/*
 * Opens buy dialogs over a shared shade and drops requests that come too soon after an accepted
 * one. Show starts ShowSequence without waiting; that coroutine checks the push clock, fades the
 * shade in, loads the template, awaits the dialog's Init and cleans up. The container, shade,
 * clock and count of open dialogs live in one static State, which Awake resets for the new
 * container.
 */
#include "src/ui/dialogs/PurchaseModalContainer.h"

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/tween/UITweens.h"

#include <exception>
#include <stdexcept>

namespace MorvaGames::Core::UINavigator {

namespace {
struct State {
    Eng::Ref<PurchaseModalContainer> container;
    Eng::Ref<Eng::CanvasGroup> shade;
    // Starts two intervals in the past so that the first request passes: at time 0 the elapsed
    // time comes out as 2 * timeIntervalPush, which is not below a positive interval.
    float currentTime = -2 * PurchaseModalContainer::timeIntervalPush;
    int openDialogs = 0;  // sequences between their accept and their end
};
// Built on the first call, so the state exists whenever a caller first needs it, whatever the
// order of static initialisation.
State& S() {
    static State state;
    return state;
}
} // namespace

PurchaseModalContainer* PurchaseModalContainer::Container() { return S().container.get(); }
Eng::CanvasGroup* PurchaseModalContainer::modalBlockOverlay() { return S().shade.get(); }
float PurchaseModalContainer::currentTime() { return S().currentTime; }

void PurchaseModalContainer::Awake() {
    UIContainer::Awake();
    State& s = S();
    s.currentTime = -2 * timeIntervalPush;
    s.container = this;
    s.openDialogs = 0;  // dialogs of an earlier scene went with it
    if (modalBlockOverlayOverride) {
        Eng::GameObject* shade = Eng::Instantiate(*modalBlockOverlayOverride, TransformContainer());
        s.shade = shade->GetComponent<Eng::CanvasGroup>();
        // The copy stays inactive until ShowSequence activates it for a dialog.
        shade->SetActive(false);
    }
}

void PurchaseModalContainer::Show(std::string keyModal, std::string id, std::string title,
                                  Eng::Ref<Eng::Sprite> unitIcon, int32_t pack, int32_t cost, std::string nameUnit,
                                  std::string description, Eng::Ref<Eng::Sprite> itemIcon,
                                  PurchaseModal::BuyCallback callback, std::string buttonConfirm, int32_t maxPack) {
    ShowSequence(std::move(keyModal), std::move(id), std::move(title), std::move(unitIcon), pack, cost,
                 std::move(nameUnit), std::move(description), std::move(itemIcon), std::move(callback),
                 std::move(buttonConfirm), maxPack)
        .Forget();
}

Eng::Task<void> PurchaseModalContainer::FadeShadeOut() {
    // A local reference, because Awake may put another shade into the state during the fade. It is
    // tested again after the await, as the shade may have been destroyed by then.
    Eng::Ref<Eng::CanvasGroup> shade = S().shade;
    if (!shade) co_return;
    co_await Eng::Tween::DOFade(*shade, 0.0f, s_durationBlockOverlay);
    if (shade) shade->gameObject().SetActive(false);
}

Eng::Task<void> PurchaseModalContainer::ShowSequence(std::string keyModal, std::string id, std::string title,
                                                     Eng::Ref<Eng::Sprite> unitIcon, int32_t pack, int32_t cost,
                                                     std::string nameUnit, std::string description,
                                                     Eng::Ref<Eng::Sprite> itemIcon,
                                                     PurchaseModal::BuyCallback callback, std::string buttonConfirm,
                                                     int32_t maxPack) {
    State& s = S();
    const float now = Eng::Time::fixedTime();
    // A request inside the interval ends here without a dialog, a callback or an error. The clock
    // is stamped before any await, so of two calls in the same fixed step the second sees an
    // elapsed time of 0 and is dropped.
    if (now - s.currentTime < timeIntervalPush) co_return;
    s.currentTime = now;
    ++s.openDialogs;

    if (Eng::Ref<Eng::CanvasGroup> shade = s.shade) {
        shade->gameObject().SetActive(true);
        // Not awaited, so the template loads while the shade fades in.
        Eng::Tween::DOFade(*shade, 1.0f, s_durationBlockOverlay);
    }

    // Declared outside the try block so that the cleanup below can release a copy whichever step
    // failed.
    Eng::Ref<Eng::GameObject> instance;
    std::exception_ptr failure;
    bool cancelled = false;
    try {
        // Thrown inside the try block so that a missing container gets the same cleanup and log
        // entry as a failed load; Show has forgotten the task and would not see the error.
        if (!s.container) throw std::logic_error("no buy dialog container has woken");
        Eng::GameObject* spawned = co_await Eng::Assets::InstantiateAsync(keyModal, s.container->TransformContainer());
        // Stored before the component check, so a copy without a PurchaseModal is still released.
        instance = spawned;
        PurchaseModal* modal = spawned ? spawned->GetComponent<PurchaseModal>() : nullptr;
        if (!modal) throw std::runtime_error("the template of \"" + keyModal + "\" has no PurchaseModal");
        co_await modal->Init(id, title, description, itemIcon, pack, cost, unitIcon, nameUnit, buttonConfirm,
                             std::move(callback), maxPack);
    } catch (const Eng::OperationCanceledException&) {
        cancelled = true;  // the dialog died (with its scene) before it was answered
    } catch (...) {
        failure = std::current_exception();
    }

    if (failure || cancelled) {
        // A dialog that could not open or ended in an error must not leave the shade blocking
        // the screen, nor a stray copy, nor the push clock set.
        if (s.openDialogs > 0) --s.openDialogs;
        // A cancelled dialog is cleaned up but not logged, since dying with its scene is an
        // expected end.
        if (failure) Eng::Log::Exception(failure, "[PurchaseModalContainer] \"" + keyModal + "\"");
        if (instance) Eng::Assets::ReleaseInstance(instance.get());
        s.currentTime = -2 * timeIntervalPush;
        // Awaited here because co_await is not allowed inside a catch handler. The count has
        // already dropped, so the shade stays while another sequence is open.
        if (s.openDialogs == 0) co_await FadeShadeOut();
        co_return;
    }

    co_await FadeShadeOut();
    if (instance) Eng::Assets::ReleaseInstance(instance.get());
    // Awake may have set the count to 0 while this sequence was suspended; the test keeps it from
    // going to -1.
    if (s.openDialogs > 0) --s.openDialogs;
    // Moves the clock back again, so the next request is accepted at once instead of waiting out
    // the interval.
    s.currentTime = -2 * timeIntervalPush;
}

} // namespace MorvaGames::Core::UINavigator
