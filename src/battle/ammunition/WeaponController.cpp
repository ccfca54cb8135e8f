/*
 * A focus request from the bus that carries this weapon's id becomes a camera tracking request
 * followed by a pick announcement. Attack and direction calls are passed straight on to the
 * weapon. The bus subscription lasts from enable to disable, and an empty weapon reference drops
 * the request or the call, though SetDirection still turns the object itself.
 */
#include "src/battle/ammunition/WeaponController.h"

#include "src/battle/ammunition/Weapon.h"
#include "src/battle/camera/CameraTrackingPayload.h"
#include "src/core/message/MorvaPipe.h"

namespace MorvaGames::Velk43::Ammunition {

void WeaponController::OnEnable() {
    // The last enable's handle is out of the bus already (OnDisable); it is replaced, not kept,
    // so enabling many times holds one subscription.
    _focus.handle = MorvaMessage::MorvaPipe::Subscriber<FocusWeaponPayload>(this, &WeaponController::OnPickWeapon);
}

void WeaponController::OnDisable() {
    // Removal goes by object and method, not through the handle, so the handle stays set until the
    // next enable replaces it or OnDestroy resets it.
    MorvaMessage::MorvaPipe::Unsubscriber<FocusWeaponPayload>(this, &WeaponController::OnPickWeapon);
}

void WeaponController::OnDestroy() {
    if (_focus.handle) _focus.handle->Dispose();
    _focus.handle.reset();
}

void WeaponController::OnAttackWeapon() {
    if (auto* w = weapon.get()) w->Using();
}

void WeaponController::OnPickWeapon(FocusWeaponPayload payload) {
    auto* w = weapon.get();
    if (!w || payload.WeaponId != w->weaponId) return;
    CameraBehaviours::CameraTrackingPayload tracking;
    tracking.Target = Eng::Ref<Eng::Transform>(&transform());
    tracking.IsReleaseWhenSnap = true;
    tracking.OffsetType = CameraBehaviours::CameraOffsetType::Bottom;
    MorvaMessage::MorvaPipe::Publish(tracking);
    MorvaMessage::MorvaPipe::Publish(PickWeaponPayload{Eng::Ref<Eng::GameObject>(&gameObject())});
}

void WeaponController::SetDirection(WeaponDirection direct) {
    const float yaw = direct == WeaponDirection::Right ? 0.0f : 180.0f;
    transform().SetRotation(Eng::Quat::Euler(0.0f, yaw, 0.0f));
    if (auto* w = weapon.get()) w->SetDirection(direct);
}

} // namespace MorvaGames::Velk43::Ammunition
