/*
 * Gives the catalogue entry records their JSON definitions, one for each GAME_JSON_RECORD_DECLARE
 * in the header, by listing the members that take part. MapBattleOwnedPerRequireItemData has no
 * line here because it is declared without one.
 */
#include "src/game_data/records/CatalogueRecords.h"

#include "src/game_data/storage/RecordJsonDefine.h"

// The listed names must be the struct's own members, spelled as declared, which is why
// defaultAmout appears below in that form.
GAME_JSON_RECORD_DEFINE(PriceOther, idCategory, idItem, amount)
GAME_JSON_RECORD_DEFINE(RelatedItemDataModel, idCategory, idItem)
GAME_JSON_RECORD_DEFINE(InventoryConfigDataModel, idCategory, idItem, iconItem, quantityPack, priceOther, defaultValue,
                        relatedItem)
GAME_JSON_RECORD_DEFINE(CurrencyConfigData, CategoryId, ItemId, defaultAmout, imgIcon)
GAME_JSON_RECORD_DEFINE(MapBattleDataModel, idBattle, timeBattle, gameScene, maxTimeBattle)
GAME_JSON_RECORD_DEFINE(MapBattleConfigData, idBattle, configPlayStatus)
GAME_JSON_RECORD_DEFINE(MapBattleRequireItemData, idCategory, idInventoryItem, requireQuantity)
GAME_JSON_RECORD_DEFINE(MapBattleInventoryData, idBattle, requireItemData)
GAME_JSON_RECORD_DEFINE(InventorySpriteDataAlly, id, sprite)
GAME_JSON_RECORD_DEFINE(InventorySpriteDataEnemy, id, sprite)
GAME_JSON_RECORD_DEFINE(CurrencyPackData, rangeMax, sprite)
GAME_JSON_RECORD_DEFINE(EnemyWeaponCostData, id, cost)
GAME_JSON_RECORD_DEFINE(FlagData, country, flag)
GAME_JSON_RECORD_DEFINE(MetricData, ratioCoinPerBattle, bestTimePerBattle)
