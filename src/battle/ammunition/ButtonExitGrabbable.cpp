/*
 * Binds the exit button once in Awake; each press then sends two pipe messages in a fixed order,
 * the grab release before the empty weapon pick.
 */
#include "src/battle/ammunition/ButtonExitGrabbable.h"

#include "src/battle/ammunition/AimingPayloads.h"
#include "src/battle/ammunition/WeaponPayloads.h"
#include "src/core/message/MorvaPipe.h"

namespace MorvaGames::Velk43::Ammunition {

void ButtonExitGrabbable::Awake() {
    if (auto* b = btnExit.get()) b->onClick += Eng::Delegate<void()>::Bind(this, &ButtonExitGrabbable::OnExit);
}

void ButtonExitGrabbable::OnExit() {
    MorvaMessage::MorvaPipe::Publish(GrabbablePayload{false, {}});
    MorvaMessage::MorvaPipe::Publish(PickWeaponPayload{});
}

} // namespace MorvaGames::Velk43::Ammunition
