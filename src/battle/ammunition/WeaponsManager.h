#pragma once
#include "src/battle/ammunition/WeaponController.h"

#include "engine/core/Component.h"

#include <vector>

namespace MorvaGames::Velk43::Ammunition {

// Lists the weapons of a scene; no behaviour of its own.
class WeaponsManager : public Eng::Behaviour {
public:
    std::vector<Eng::Ref<WeaponController>> weaponsSpawn;
    std::vector<Eng::Ref<WeaponController>> _weaponControllers;

};

} // namespace MorvaGames::Velk43::Ammunition
