// The battle entry check and the take of a battle's required items at its start.
#include "src/game_data/GameMath.h"
#include "src/game_data/holders/InventoryItemDataHolder.h"
#include "src/game_data/records/Catalogues.h"

#include <algorithm>

bool MapBattleDataConfig::IsAcceptToBattle(InventoryItemDataHolder& inventoryDataHolder, IDMapBattle id,
                                           std::vector<MapBattleOwnedPerRequireItemData>& ownedPerRequire) const {
    ownedPerRequire = {};
    bool accepted = true;
    const MapBattleInventoryData required = GetRequireBattleItem(id);
    for (const auto& item : required.requireItemData) {
        const int64_t owned =
            inventoryDataHolder.GetQuantityItemPlayerData(item.idCategory, EnumToInt(item.idInventoryItem));
        // The row shows at most the requirement; the smaller of the two is taken as 32-bit floats,
        // as the row always has, and converted back with a range check.
        const float shown = std::min(static_cast<float>(owned), static_cast<float>(item.requireQuantity));
        MapBattleOwnedPerRequireItemData row;
        row.idCategory = item.idCategory;
        row.idInventoryItem = item.idInventoryItem;
        row.requireQuantity = item.requireQuantity;
        row.ownedQuantity = GameMath::TruncateToInt64(shown);
        ownedPerRequire.push_back(row);
        if (owned < item.requireQuantity) accepted = false;
    }
    return accepted;
}

Eng::Task<void> MapBattleDataConfig::ChangeQuantityRequireItem(InventoryItemDataHolder* inventoryDataHolder,
                                                               IDMapBattle id) const {
    const MapBattleInventoryData required = GetRequireBattleItem(id);
    for (const auto& item : required.requireItemData) {
        // A short item stays as it is (-1); the others are still taken.
        inventoryDataHolder->ChangeQuantityItemPlayerData(item.idCategory, EnumToInt(item.idInventoryItem),
                                                          -static_cast<int64_t>(item.requireQuantity));
    }
    co_await inventoryDataHolder->SaveDataLocalLoggingFailure("MapBattleDataConfig");
}
