/*
 * A gun's pick mark is switched from two sources: picks heard on the bus set the mark itself, and
 * the gun's state changes set its container.
 */
#include "src/battle/ammunition/WeaponRayCatching.h"

#include "src/core/message/DisposableExtensions.h"
#include "src/core/message/MorvaPipe.h"

namespace MorvaGames::Velk43::Ammunition {

using StateHandler = Eng::Delegate<void(WeaponState)>;

void WeaponRayCatching::Start() {
    MorvaMessage::DisposableExtensions::DisposeOnDestroy(
        MorvaMessage::MorvaPipe::Subscriber<PickWeaponPayload>(this, &WeaponRayCatching::OnPickWeapon), *this);
    if (auto* w = weapon.get()) {
        w->OnChangeState += StateHandler::Bind(this, &WeaponRayCatching::OnChangeState);
        // Kept apart from the public weapon field, so OnDestroy detaches from the gun that was
        // attached to even if that field changes later.
        _attached = w;
    }
}

void WeaponRayCatching::OnDestroy() {
    if (auto* w = _attached.get()) w->OnChangeState -= StateHandler::Bind(this, &WeaponRayCatching::OnChangeState);
}

void WeaponRayCatching::OnPickWeapon(PickWeaponPayload payload) {
    auto* mark = pickedMark.get();
    if (!mark) return;
    auto* w = weapon.get();
    // An empty pick or another gun's object compares unequal here, so the message that marks one
    // gun also clears the mark of the others.
    const bool mine = w && payload.Weapon.get() == &w->gameObject() && w->State() != WeaponState::Destroyed;
    mark->SetActive(mine);
}

void WeaponRayCatching::OnChangeState(WeaponState state) {
    if (auto* container = pickedMarkContainer.get()) container->SetActive(state != WeaponState::Destroyed);
}

} // namespace MorvaGames::Velk43::Ammunition
