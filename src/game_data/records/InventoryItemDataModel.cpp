/*
 * Supplies the JSON conversion for both item records, covering the fields listed for each.
 */
#include "src/game_data/records/InventoryItemDataModel.h"

#include "src/game_data/storage/RecordJsonDefine.h"

GAME_JSON_RECORD_DEFINE(InventoryItemDataModel, CategoryId, SubCategoryId, Quantity)
GAME_JSON_RECORD_DEFINE(CurrencyData, CategoryId, SubCategoryId, Quantity, previousQuantity)
