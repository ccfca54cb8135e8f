#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Button.h"

#include <cstdint>

namespace MorvaGames::Velk43::Ammunition {

// A HUD focus button for one gun: a press asks the gun with weapon id `id` to take the focus.
class ButtonAttackWeaponByMessage : public Eng::Behaviour {
public:
    int32_t id = 0;
    Eng::Ref<Eng::Button> buttonAttack;

    // Publishes FocusWeaponPayload {id}.
    void OnAttackWeapon();


protected:
    // Binds OnAttackWeapon to the button.
    void Awake() override;
};

} // namespace MorvaGames::Velk43::Ammunition
