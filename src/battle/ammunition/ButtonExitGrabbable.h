#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Button.h"

namespace MorvaGames::Velk43::Ammunition {

// The HUD button that lets go of the grabbed gun.
class ButtonExitGrabbable : public Eng::Behaviour {
public:
    Eng::Ref<Eng::Button> btnExit;

    // Publishes GrabbablePayload {false, none}, then PickWeaponPayload {none}.
    void OnExit();


protected:
    // Binds OnExit to the button.
    void Awake() override;
};

} // namespace MorvaGames::Velk43::Ammunition
