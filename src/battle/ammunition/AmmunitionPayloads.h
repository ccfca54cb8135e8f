#pragma once
// The bus payloads of the battle stock and of hold-to-fire.
#include "src/game_data/records/GameEnums.h"

#include <cstdint>

namespace MorvaGames::Velk43::Ammunition {

// A charge (negative) or refund of ammunition against the battle stock; heard only by the stock.
struct BulletUsingInventoryPayload {
    IDCategoryInventoryItem IdCategory = IDCategoryInventoryItem::None;
    IDInventoryItem IdItem = IDInventoryItem::None;
    int32_t Amount = 0;
};

// How many of a required item the player used in the battle; one per required item at the end.
struct AllyFirePayload {
    int32_t IDInventory = 0;
    int32_t Amount = 0;
};

// A hold-to-fire control was pressed (true) or released (false); `WeaponId` is the engine
// instance id of the WeaponController component it serves.
struct ShotDataPayload {
    int32_t WeaponId = 0;
    bool IsActive = false;
};

} // namespace MorvaGames::Velk43::Ammunition
