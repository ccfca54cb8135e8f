#pragma once
// The bus payloads of the gun pick and grab controls.
#include "engine/core/GameObject.h"

namespace MorvaGames::Velk43::Ammunition {

// Turns tap picking of guns on (true) or off (false).
struct PickWeaponEnablePayload {
    bool IsEnable = true;
};

// A soldier took hold of `Weapon` (IsGrabbed true) or let go (false, no weapon).
struct GrabbablePayload {
    bool IsGrabbed = false;
    Eng::Ref<Eng::GameObject> Weapon;
};

} // namespace MorvaGames::Velk43::Ammunition
