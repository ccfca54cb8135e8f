/*
 * Answers look-ups in the loaded catalogues by scanning each list from the front and returning a
 * copy of the first match, so list order matters where entries could both match. The starting item
 * list is the exception: it is built on first request, cached in the catalogue and handed out by
 * reference.
 */
#include "src/game_data/records/Catalogues.h"

#include "src/game_data/storage/RecordJsonDefine.h"

InventoryConfigDataModel InventoryItemDataConfig::GetItem(IDCategoryInventoryItem idCategory, IDInventoryItem id) const {
    for (const auto& entry : data)
        if (entry.idCategory == idCategory && entry.idItem == id) return entry;
    // The member initialisers already zero the entry; SetDefault only sets idItem to None again
    // and returns a copy.
    InventoryConfigDataModel none{};
    return none.SetDefault();
}

// The reference is to the cached list itself, so a later call with isClear also changes what an
// earlier caller sees through it. The records are shared pointers: a change made through one shows
// up in later calls until the list is rebuilt.
const std::vector<std::shared_ptr<InventoryItemDataModel>>& InventoryItemDataConfig::DefaultData(bool isClear) {
    if (isClear) defaultData.clear();
    if (!defaultData.empty()) return defaultData;
    for (const auto& entry : data)
        defaultData.push_back(std::make_shared<InventoryItemDataModel>(entry.ParseToInventoryItemDataModel()));
    return defaultData;
}

CurrencyConfigData CurrencyItemDataConfig::GetData(IDCategoryInventoryItem idCategory,
                                                   IDCurrencyItem idCurrencyItem) const {
    // ItemId is a plain number in the record, so the enumeration value is converted before
    // comparing.
    for (const auto& entry : data)
        if (entry.CategoryId == idCategory && entry.ItemId == EnumToInt(idCurrencyItem)) return entry;
    return CurrencyConfigData{};
}

MapBattleDataModel MapBattleDataConfig::GetDataModel(IDMapBattle idBattle) const {
    for (const auto& entry : data)
        if (entry.idBattle == idBattle) return entry;
    return MapBattleDataModel{};
}

MapBattleInventoryData MapBattleDataConfig::GetRequireBattleItem(IDMapBattle idMapBattle) const {
    for (const auto& entry : mapInventoryData)
        if (entry.idBattle == idMapBattle) return entry;
    // A miss has idBattle None, which tells it apart from a listed battle whose requirement list
    // is empty.
    return MapBattleInventoryData{};
}

SpriteKey BattleReportSpriteConfig::GetSpriteAlly(IDInventoryItem id) const {
    for (const auto& entry : dataAlly)
        if (entry.id == id) return entry.sprite;
    return {};
}

SpriteKey BattleReportSpriteConfig::GetSpriteEnemy(IDEnemyInventoryItem id) const {
    for (const auto& entry : dataEnemy)
        if (entry.id == id) return entry.sprite;
    return {};
}

CurrencyPackData CurrencyPackConfig::GetDataPackConfig(int64_t quantity) const {
    // The bound is exclusive: with rangeMax 100 then 500, a quantity of 99 takes the first entry
    // and 100 takes the second. A quantity of 500 matches neither and falls through to the empty
    // entry.
    for (const auto& entry : dataConfig)
        if (entry.rangeMax > quantity) return entry;
    return CurrencyPackData{};
}

int32_t EnemyInventoryDataConfig::GetCost(IDEnemyInventoryItem id) const {
    for (const auto& entry : enemyWeaponCosts)
        if (entry.id == id) return entry.cost;
    // A unit missing from the list gives the same answer as one listed with cost 0.
    return 0;
}

SpriteKey FlagHoldConfig::GetFlagSprite(CountryBattle country) const {
    for (const auto& entry : dataConfigs)
        if (entry.country == country) return entry.flag;
    return {};
}

// Only data is listed, since defaultData here is built by DefaultData; in MapBattleDataConfig the
// member of the same name is catalogue content and is listed.
GAME_JSON_RECORD_DEFINE(InventoryItemDataConfig, data)
GAME_JSON_RECORD_DEFINE(CurrencyItemDataConfig, data)
GAME_JSON_RECORD_DEFINE(MapBattleDataConfig, data, defaultData, mapInventoryData)
GAME_JSON_RECORD_DEFINE(BattleReportSpriteConfig, dataAlly, dataEnemy)
GAME_JSON_RECORD_DEFINE(CurrencyPackConfig, dataConfig)
GAME_JSON_RECORD_DEFINE(EnemyInventoryDataConfig, enemyWeaponCosts)
GAME_JSON_RECORD_DEFINE(FlagHoldConfig, dataConfigs)
GAME_JSON_RECORD_DEFINE(MetricCalculatorData, metricData)
