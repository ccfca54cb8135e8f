/*
 * Turns a press and release on this object's own colliders into the two messages that pick and
 * grab the gun. Update remembers whether the press began on the handle and tests the pointer again
 * at the release.
 */
#include "src/battle/ammunition/GrabbablePointer.h"

#include "src/battle/ammunition/WeaponPayloads.h"
#include "src/core/message/MorvaPipe.h"

#include "engine/input/Input.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"

namespace MorvaGames::Velk43::Ammunition {

bool GrabbablePointer::IsOver(Eng::Vec3 screen) const {
    auto* camera = Eng::Camera::main();
    if (!camera) return false;
    const Eng::Vec3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0.0f});
    for (auto* collider : Eng::Physics2D::OverlapPointAll({world.x, world.y}))
        if (&collider->gameObject() == &gameObject()) return true;
    return false;
}

void GrabbablePointer::Update() {
    if (Eng::Input::GetMouseButtonDown(0)) _pressed = IsOver(Eng::Input::mousePosition());
    if (!Eng::Input::GetMouseButtonUp(0) || !_pressed) return;
    // Cleared before the second test, so a release away from the handle also ends the press.
    _pressed = false;
    if (IsOver(Eng::Input::mousePosition())) OnGrab();
}

void GrabbablePointer::OnGrab() {
    MorvaMessage::MorvaPipe::Publish(PickWeaponPayload{weapon});
    MorvaMessage::MorvaPipe::Publish(GrabbablePayload{true, weapon});
}

} // namespace MorvaGames::Velk43::Ammunition
