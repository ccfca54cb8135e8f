/*
 * Plays a mortar shot without creating a projectile: particles, sound, a camera shake and a
 * WeaponFirePayload telling listeners where the shot came from and which weapon fired it. Using
 * starts the cooldown and leaves the gun Reloading; OnUpdate counts it down and sets the gun Ready
 * again.
 */
#include "src/battle/ammunition/FakeMortar.h"

#include "src/battle/ammunition/WeaponPayloads.h"

#include "src/battle/camera/CameraShakePayload.h"
#include "src/core/message/MorvaPipe.h"

#include "engine/core/Engine.h"

namespace MorvaGames::Velk43::Ammunition {

void FakeMortar::Start() { CurrentCoolDown = 0.0f; }

void FakeMortar::Using() {
    if (IsCoolDown()) return;
    ChangeState(WeaponState::Using);
    for (auto& effect : fireEffect)
        if (auto* fx = effect.get()) fx->Play();
    PlayOnce(AcUsing);
    CurrentCoolDown = weaponStat.timeCoolDown;
    MorvaMessage::MorvaPipe::Publish(CameraBehaviours::CameraShakePayload{
        0.0f, 0.0f, CameraBehaviours::ShakeIntensity::Medium, transform().position()});
    const Eng::Vec3 point = firingPoint ? firingPoint->position() : transform().position();
    MorvaMessage::MorvaPipe::Publish(WeaponFirePayload{Eng::Vec2{point.x, point.y}, Eng::Ref<Weapon>(this)});
    // Cooldown counts only while Reloading, so a gun left in Using would not get back to Ready
    // here.
    ChangeState(WeaponState::Reloading);
}

void FakeMortar::OnUpdate() {
    if (weaponState == WeaponState::Unavailable || weaponState == WeaponState::Destroyed) return;
    Cooldown();
}

void FakeMortar::Cooldown() {
    if (weaponState != WeaponState::Reloading) return;
    CurrentCoolDown -= Eng::Time::deltaTime();
    if (!IsCoolDown()) ChangeState(WeaponState::Ready);
}

} // namespace MorvaGames::Velk43::Ammunition
