#pragma once
#include "src/battle/ammunition/AimingPayloads.h"

#include "engine/core/Component.h"
#include "engine/math/Vec.h"
#include "engine/render/Camera.h"

namespace MorvaGames::Velk43::Ammunition {

// A gun's grab handle (it has a collider): a primary press on it released over it picks the gun
// and grabs it.
class GrabbablePointer : public Eng::Behaviour {
public:
    Eng::Ref<Eng::GameObject> weapon; // the gun's scene object

    // Publishes PickWeaponPayload {weapon}, then GrabbablePayload {true, weapon}.
    void OnGrab();

protected:
    void Update() override;
    // A press in progress does not survive the handle being hidden.
    void OnDisable() override { _pressed = false; }

private:
    // One of this object's colliders lies under the screen point.
    bool IsOver(Eng::Vec3 screen) const;

    bool _pressed = false;
};

} // namespace MorvaGames::Velk43::Ammunition
