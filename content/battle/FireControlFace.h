#pragma once
// Shows a fire control of the soldier panel only while it serves a gun of the steered soldier:
// the panel holds one control per gun kind, several of them in one slot, and only the kinds the
// steered soldier carries may be seen and pressed.
#include "src/battle/characters/WeaponControlUIController.h"

#include "engine/core/Behaviour.h"
#include "engine/ui/Canvas.h"

namespace Content {

class FireControlFace : public Eng::Behaviour {
public:
    Eng::Ref<MorvaGames::Ingame::GameCharacter::WeaponControlUIController> control; // the control it shows
    Eng::Ref<Eng::CanvasGroup> group; // on the control's object: hides it and lets presses through

protected:
    // Seen, pressable and hit by pointers exactly while the control serves a gun.
    void Update() override;
};

} // namespace Content
