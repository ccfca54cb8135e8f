/*
 * Turns a press of the button into a FocusWeaponPayload on the message pipe, so the button needs
 * only the weapon id and no reference to the gun.
 */
#include "src/battle/ammunition/ButtonAttackWeaponByMessage.h"

#include "src/battle/ammunition/WeaponPayloads.h"
#include "src/core/message/MorvaPipe.h"

namespace MorvaGames::Velk43::Ammunition {

void ButtonAttackWeaponByMessage::Awake() {
    if (auto* b = buttonAttack.get())
        b->onClick += Eng::Delegate<void()>::Bind(this, &ButtonAttackWeaponByMessage::OnAttackWeapon);
}

void ButtonAttackWeaponByMessage::OnAttackWeapon() { MorvaMessage::MorvaPipe::Publish(FocusWeaponPayload{id}); }

} // namespace MorvaGames::Velk43::Ammunition
