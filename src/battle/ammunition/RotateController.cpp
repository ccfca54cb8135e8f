/*
 * Clamps a barrel angle and forwards it to a part that Awake finds by a cast; until that cast
 * succeeds Rotate does nothing, and the stored angle stays 0.
 */
#include "src/battle/ammunition/RotateController.h"

#include "engine/math/Mathf.h"

namespace MorvaGames::Velk43::Ammunition {

void RotateController::Awake() {
    auto* part = dynamic_cast<IRotateController*>(rotateController.get());
    if (!part) return;
    _rotateControllerObject = rotateController;
    _rotateController = part;
    Rotate(defaultAngle);
}

IRotateController* RotateController::Bound() const {
    // The raw interface is only used while the component behind it lives.
    return _rotateControllerObject ? _rotateController : nullptr;
}

void RotateController::Rotate(float angle) {
    IRotateController* part = Bound();
    if (!part) return;
    // With the default limits 30 becomes 45 and 90 becomes 85, so CurrentAngle reports the clamped
    // value, not the requested one.
    _currentAngle = Eng::Mathf::Clamp(angle, minAngle, maxAngle);
    part->Rotate(_currentAngle);
}

} // namespace MorvaGames::Velk43::Ammunition
