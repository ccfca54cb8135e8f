#pragma once
#include "src/battle/ammunition/WeaponController.h"

#include <cstdint>
#include <vector>

namespace Velk21::GameBattleController {

// One kind of enemy gun of an artillery level and where its guns are spawned.
struct WeaponLevelDataConfig {
    float positionSpawnY = 0.0f;    // the spawned guns' height
    float positionSpawnXMin = 0.0f; // not read by any rule
    float positionSpawnXMax = 0.0f; // not read by any rule
    float startSpawnPosition = 0.0f; // x of the first gun
    float stepSpawnPosition = 0.0f;  // spacing
    int32_t amount = 0;              // guns of this kind
    // The gun's object template, with its WeaponController.
    Eng::Ref<MorvaGames::Velk43::Ammunition::WeaponController> weaponController;
};

// The enemy guns of one artillery level.
struct ArtilleryLevelDataConfig {
    std::vector<WeaponLevelDataConfig> weaponData;
};

} // namespace Velk21::GameBattleController
