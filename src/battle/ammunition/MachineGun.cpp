/*
 * Runs the magazine cycle of a small arm as a state machine: Using() fires from Ready, and
 * OnUpdate moves the later states along until Cooldown refills the magazine.
 */
#include "src/battle/ammunition/MachineGun.h"

#include "engine/core/Engine.h"

namespace MorvaGames::Velk43::Ammunition {

void MachineGun::Awake() {
    AmountBullet = amountBulletMax;
    CurrentCoolDown = weaponStat.timeCoolDown;
    ChangeState(WeaponState::Ready);
}

void MachineGun::Using() {
    if (weaponState == WeaponState::Ready) Fire();
}

void MachineGun::OnUpdate() {
    switch (weaponState) {
    case WeaponState::Reloading: Cooldown(); break;
    case WeaponState::IntervalUsing: IntervalStep(); break;
    case WeaponState::Using: AfterShot(); break; // the frame after a shot
    default: break;
    }
}

void MachineGun::Cooldown() {
    CurrentCoolDown -= Eng::Time::deltaTime();
    if (CurrentCoolDown <= 0.0f) {
        AmountBullet = amountBulletMax;
        // Refilled here because Cooldown counts this timer down without setting it at the start of
        // a reload.
        CurrentCoolDown = weaponStat.timeCoolDown;
        ChangeState(WeaponState::Ready);
    }
}

} // namespace MorvaGames::Velk43::Ammunition
