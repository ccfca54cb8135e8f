#pragma once
// The game's catalogues: read-only data loaded at start (see CatalogueLoader.h), one shared
// instance each. Look-ups scan in order, take the first match and answer a miss with an all-zero
// record or no picture; none fails or logs.
#include "src/game_data/records/CatalogueRecords.h"
#include "src/game_data/storage/RecordJson.h"

#include "engine/tasks/Task.h"

#include <cstdint>
#include <memory>
#include <vector>

class InventoryItemDataHolder;

// The item catalogue.
class InventoryItemDataConfig {
public:
    std::vector<InventoryConfigDataModel> data;
    // The starting items, built at run time by DefaultData (not catalogue data).
    std::vector<std::shared_ptr<InventoryItemDataModel>> defaultData;

    const std::vector<InventoryConfigDataModel>& Data() const { return data; }
    // The entry of (idCategory, id), or an all-zero entry.
    InventoryConfigDataModel GetItem(IDCategoryInventoryItem idCategory, IDInventoryItem id) const;
    // The starting items, one per catalogue entry at its defaultValue, in catalogue order. With
    // `isClear` the cached list is rebuilt; otherwise a non-empty cached list is returned as is.
    const std::vector<std::shared_ptr<InventoryItemDataModel>>& DefaultData(bool isClear);
};
GAME_JSON_RECORD_DECLARE(InventoryItemDataConfig)

// The currency catalogue.
class CurrencyItemDataConfig {
public:
    std::vector<CurrencyConfigData> data;

    const std::vector<CurrencyConfigData>& Data() const { return data; }
    // The entry of (idCategory, idCurrencyItem), or an all-zero entry.
    CurrencyConfigData GetData(IDCategoryInventoryItem idCategory, IDCurrencyItem idCurrencyItem) const;
};
GAME_JSON_RECORD_DECLARE(CurrencyItemDataConfig)

// The battle catalogue: the battle list, the battles' starting states in campaign order and the
// items each battle requires.
class MapBattleDataConfig {
public:
    std::vector<MapBattleDataModel> data;
    std::vector<MapBattleConfigData> defaultData;   // campaign order
    std::vector<MapBattleInventoryData> mapInventoryData;

    const std::vector<MapBattleDataModel>& Data() const { return data; }
    const std::vector<MapBattleConfigData>& DefaultData() const { return defaultData; }
    // The battle-list entry, or an all-zero one (no text, maxTimeBattle 0).
    MapBattleDataModel GetDataModel(IDMapBattle idBattle) const;
    // The battle's required items, or an entry without items.
    MapBattleInventoryData GetRequireBattleItem(IDMapBattle idMapBattle) const;

    // Whether the player owns at least the required quantity of every item battle `id`
    // requires. `ownedPerRequire` receives one row per required item, in list order, each with
    // the owned amount capped at the requirement. Asking the inventory adds an item it lacks at
    // its starting amount (and saves). A battle without required items is accepted.
    bool IsAcceptToBattle(InventoryItemDataHolder& inventoryDataHolder, IDMapBattle id,
                          std::vector<MapBattleOwnedPerRequireItemData>& ownedPerRequire) const;
    // Takes the required quantity of every required item of battle `id` out of the inventory
    // (an item the player holds too few of is left unchanged) and then saves the inventory once.
    // The take happens before this returns; the task completes when the save has (a failed save
    // is logged; the take stands).
    Eng::Task<void> ChangeQuantityRequireItem(InventoryItemDataHolder* inventoryDataHolder, IDMapBattle id) const;
};
GAME_JSON_RECORD_DECLARE(MapBattleDataConfig)

// The pictures of the player's and the enemy's items in reports, toasts and required-item rows.
class BattleReportSpriteConfig {
public:
    std::vector<InventorySpriteDataAlly> dataAlly;
    std::vector<InventorySpriteDataEnemy> dataEnemy;

    const std::vector<InventorySpriteDataAlly>& DataAlly() const { return dataAlly; }
    const std::vector<InventorySpriteDataEnemy>& DataEnemy() const { return dataEnemy; }
    SpriteKey GetSpriteAlly(IDInventoryItem id) const;
    SpriteKey GetSpriteEnemy(IDEnemyInventoryItem id) const;
};
GAME_JSON_RECORD_DECLARE(BattleReportSpriteConfig)

// The picture shown for an amount of currency; entries in ascending rangeMax.
class CurrencyPackConfig {
public:
    std::vector<CurrencyPackData> dataConfig;

    // The first entry whose rangeMax is greater than `quantity`, or one with rangeMax 0 and no
    // picture.
    CurrencyPackData GetDataPackConfig(int64_t quantity) const;
};
GAME_JSON_RECORD_DECLARE(CurrencyPackConfig)

// The value of each destroyed enemy unit for the coin reward.
class EnemyInventoryDataConfig {
public:
    std::vector<EnemyWeaponCostData> enemyWeaponCosts;

    // The cost of the unit, or 0.
    int32_t GetCost(IDEnemyInventoryItem id) const;
};
GAME_JSON_RECORD_DECLARE(EnemyInventoryDataConfig)

// The flag of each side.
class FlagHoldConfig {
public:
    std::vector<FlagData> dataConfigs;

    SpriteKey GetFlagSprite(CountryBattle country) const;
};
GAME_JSON_RECORD_DECLARE(FlagHoldConfig)

// The metric values of the battle reward formulas, as the content gives them.
struct MetricCalculatorData {
    MetricData metricData;
};
GAME_JSON_RECORD_DECLARE(MetricCalculatorData)
