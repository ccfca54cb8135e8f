#pragma once
#include "src/battle/ammunition/WeaponController.h"
#include "src/battle/characters/ArmyState.h"

namespace MorvaGames::Ingame::GameCharacter {

// One of a soldier's guns and the state its body shows while that gun fires (None: the gun does
// not drive the body).
struct AnimationStateWeapon {
    Eng::Ref<Velk43::Ammunition::WeaponController> weaponController;
    ArmyState armyState = ArmyState::None;
};

} // namespace MorvaGames::Ingame::GameCharacter
