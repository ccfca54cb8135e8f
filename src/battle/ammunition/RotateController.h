#pragma once
#include "src/battle/ammunition/WeaponTypes.h"

#include "engine/core/Component.h"

namespace MorvaGames::Velk43::Ammunition {

// Keeps a barrel angle within its limits and passes it to the part that turns (a Mortar).
class RotateController : public Eng::Behaviour {
public:
    // The component that implements IRotateController, normally the Mortar.
    Eng::Ref<Eng::Component> rotateController;
    float defaultAngle = 45.0f;
    float minAngle = 45.0f;
    float maxAngle = 85.0f;

    float CurrentAngle() const { return _currentAngle; }

    // Clamps to [minAngle, maxAngle], stores and passes the angle on (even when the weapon
    // ignores it while firing). Nothing while no rotatable part is bound.
    void Rotate(float angle);

protected:
    // Binds the rotatable part and turns it to defaultAngle.
    void Awake() override;

private:
    float _currentAngle = 0.0f;
    Eng::Ref<Eng::Component> _rotateControllerObject; // keeps the bound part's identity
    IRotateController* _rotateController = nullptr;

    IRotateController* Bound() const;
};

} // namespace MorvaGames::Velk43::Ammunition
