#pragma once
#include "src/game_data/records/GameEnums.h"
#include "src/game_data/storage/RecordJson.h"
#include "src/game_data/storage/RuntimeData.h"

#include <cstdint>

// The universal item-and-amount record: owned items, rewards, prices, purchases and missions.
// SubCategoryId is read as an IDInventoryItem, IDCurrencyItem or IDEnemyInventoryItem value by
// category.
class InventoryItemDataModel : public InventoryRuntimeData<IDCategoryInventoryItem, int64_t> {
public:
    InventoryItemDataModel() = default;
    InventoryItemDataModel(IDCategoryInventoryItem categoryId, int32_t subCategoryId, int64_t quantity)
        : InventoryRuntimeData(categoryId, subCategoryId, quantity) {}
};
GAME_JSON_RECORD_DECLARE(InventoryItemDataModel)

// A currency entry of the currency holder: the three fields above plus the amount before the
// latest change, which the currency counters show until the next burst check.
class CurrencyData : public InventoryRuntimeData<IDCategoryInventoryItem, int64_t> {
public:
    int64_t previousQuantity = 0;

    CurrencyData() = default;
    CurrencyData(IDCategoryInventoryItem categoryId, int32_t subCategoryId, int64_t quantity,
                 int64_t previousQuantity_ = 0)
        : InventoryRuntimeData(categoryId, subCategoryId, quantity), previousQuantity(previousQuantity_) {}
};
GAME_JSON_RECORD_DECLARE(CurrencyData)
