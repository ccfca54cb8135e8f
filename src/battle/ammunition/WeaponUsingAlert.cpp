/*
 * Turns each change of a weapon to Using into a bus message that holds the place of the shot in
 * the x, y plane.
 */
#include "src/battle/ammunition/WeaponUsingAlert.h"

#include "src/battle/ammunition/WeaponPayloads.h"
#include "src/core/message/MorvaPipe.h"

namespace MorvaGames::Velk43::Ammunition {

void WeaponUsingAlert::Start() {
    if (auto* w = weapon.get()) {
        w->OnChangeState += Eng::Event<WeaponState>::Handler::Bind(this, &WeaponUsingAlert::OnWeaponStateChanged);
        // OnDestroy detaches through this copy, so a later change of the weapon field does not
        // leave the handler on the old weapon.
        _attached = weapon;
    }
}

void WeaponUsingAlert::OnDestroy() {
    if (auto* w = _attached.get())
        w->OnChangeState -= Eng::Event<WeaponState>::Handler::Bind(this, &WeaponUsingAlert::OnWeaponStateChanged);
}

void WeaponUsingAlert::OnWeaponStateChanged(WeaponState state) {
    if (state != WeaponState::Using) return;
    const Eng::Vec3 point = firePoint ? firePoint->position() : transform().position();
    MorvaMessage::MorvaPipe::Publish(WeaponFirePayload{Eng::Vec2{point.x, point.y}, weapon});
}

} // namespace MorvaGames::Velk43::Ammunition
