/*
 * Switches a gun's grab handle on and off as colliders of the chosen layers enter and leave its
 * trigger. A destroyed gun no longer gets its handle shown, but can still have it hidden.
 */
#include "src/battle/ammunition/GrabbableWeapon.h"

#include "engine/physics2d/Collider2D.h"

namespace MorvaGames::Velk43::Ammunition {

bool GrabbableWeapon::IsTarget(const Eng::Collider2D& other) const {
    const int layer = other.gameObject().layer();
    // The range is tested first because shifting a 32-bit value by 32 or more is undefined. Layer
    // 8 tests the mask bit of value 256.
    return layer >= 0 && layer < 32 && (targetLayers & (1u << layer)) != 0;
}

void GrabbableWeapon::OnTriggerEnter2D(Eng::Collider2D& other) {
    if (!IsTarget(other)) return;
    auto* w = weapon.get();
    auto* handle = grabbableTrigger.get();
    if (!w || w->State() == WeaponState::Destroyed || !handle) return;
    handle->SetActive(true);
}

void GrabbableWeapon::OnTriggerExit2D(Eng::Collider2D& other) {
    if (!IsTarget(other)) return;
    if (auto* handle = grabbableTrigger.get()) handle->SetActive(false);
}

} // namespace MorvaGames::Velk43::Ammunition
