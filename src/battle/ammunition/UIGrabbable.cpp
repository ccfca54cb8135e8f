/*
 * Switches a set of HUD objects by the grab state and listens to the grabbed gun for its
 * destruction. Each grab message first drops the previous listener, so at most one gun is heard at
 * a time.
 */
#include "src/battle/ammunition/UIGrabbable.h"

#include "src/core/message/DisposableExtensions.h"
#include "src/core/message/MorvaPipe.h"

namespace MorvaGames::Velk43::Ammunition {

using StateHandler = Eng::Delegate<void(WeaponState)>;

void UIGrabbable::Awake() {
    MorvaMessage::DisposableExtensions::DisposeOnDestroy(
        MorvaMessage::MorvaPipe::Subscriber<GrabbablePayload>(this, &UIGrabbable::OnGrabbable), *this);
}

void UIGrabbable::OnDestroy() { Detach(); }

void UIGrabbable::Detach() {
    // Removal needs a delegate equal to the one added, hence the same object and method are bound
    // again.
    if (auto* w = _attached.get()) w->OnChangeState -= StateHandler::Bind(this, &UIGrabbable::OnChangeState);
    _attached = nullptr;
}

void UIGrabbable::OnGrabbable(GrabbablePayload payload) {
    Detach();
    auto* picked = payload.IsGrabbed ? payload.Weapon.get() : nullptr;
    _weaponController = picked ? picked->GetComponent<WeaponController>() : nullptr;
    if (auto* controller = _weaponController.get())
        if (auto* w = controller->Weapon()) {
            w->OnChangeState += StateHandler::Bind(this, &UIGrabbable::OnChangeState);
            // Kept apart from the controller, so Detach unsubscribes from the weapon that was
            // really attached, even if the controller later returns another.
            _attached = w;
        }
    const bool active = payload.IsGrabbed ? isActiveWhenGrabbed : isActiveWhenNotGrabbed;
    for (const auto& element : uiElements)
        if (auto* go = element.get()) go->SetActive(active);
}

void UIGrabbable::OnChangeState(WeaponState state) {
    if (state == WeaponState::Destroyed) MorvaMessage::MorvaPipe::Publish(GrabbablePayload{false, {}});
}

} // namespace MorvaGames::Velk43::Ammunition
