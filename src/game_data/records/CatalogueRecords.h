#pragma once
// The entries of the game's catalogues (items, currencies, battles, report pictures, currency
// packs, enemy unit costs, flags) and the reward metric values.
#include "src/game_data/records/GameEnums.h"
#include "src/game_data/records/InventoryItemDataModel.h"
#include "src/game_data/storage/IStructable.h"
#include "src/game_data/storage/RecordJson.h"

#include <cstdint>
#include <string>
#include <vector>

// A picture, named by its sprite key; empty means no picture.
using SpriteKey = std::string;

// The price of one pack of an item.
struct PriceOther {
    IDCategoryInventoryItem idCategory = IDCategoryInventoryItem::None;
    IDCurrencyItem idItem = IDCurrencyItem::None;
    int32_t amount = 0;
};
GAME_JSON_RECORD_DECLARE(PriceOther)

// A second item shown beside an item (a weapon's ammunition), or an empty one (idItem None).
struct RelatedItemDataModel {
    IDCategoryInventoryItem idCategory = IDCategoryInventoryItem::None;
    IDInventoryItem idItem = IDInventoryItem::None;

    RelatedItemDataModel SetDefault() {
        idItem = IDInventoryItem::None;
        return *this;
    }
    bool IsEmpty() const { return idItem == IDInventoryItem::None; }
};
GAME_JSON_RECORD_DECLARE(RelatedItemDataModel)

// One entry of the item catalogue.
struct InventoryConfigDataModel : IStructable<InventoryConfigDataModel> {
    IDCategoryInventoryItem idCategory = IDCategoryInventoryItem::None;
    IDInventoryItem idItem = IDInventoryItem::None;
    SpriteKey iconItem;
    int64_t quantityPack = 0;   // the amount one bought pack adds
    PriceOther priceOther;      // the price of one pack
    int64_t defaultValue = 0;   // the amount a new player owns
    RelatedItemDataModel relatedItem;

    // A new owned-item record of this item at its starting amount.
    InventoryItemDataModel ParseToInventoryItemDataModel() const {
        return InventoryItemDataModel(idCategory, EnumToInt(idItem), defaultValue);
    }
    InventoryConfigDataModel SetDefault() override {
        idItem = IDInventoryItem::None;
        return *this;
    }
};
GAME_JSON_RECORD_DECLARE(InventoryConfigDataModel)

// One entry of the currency catalogue.
struct CurrencyConfigData : IStructable<CurrencyConfigData> {
    IDCategoryInventoryItem CategoryId = IDCategoryInventoryItem::None;
    int32_t ItemId = 0;         // an IDCurrencyItem value
    int64_t defaultAmout = 0;   // the amount a new player owns
    SpriteKey imgIcon;

    // A new currency entry at its starting amount, previousQuantity 0.
    CurrencyData ParseToRuntimeData() const { return CurrencyData(CategoryId, ItemId, defaultAmout, 0); }
    CurrencyConfigData SetDefault() override {
        CategoryId = IDCategoryInventoryItem::None;
        return *this;
    }
};
GAME_JSON_RECORD_DECLARE(CurrencyConfigData)

// One battle of the battle list.
struct MapBattleDataModel {
    IDMapBattle idBattle = IDMapBattle::None;
    std::string timeBattle;
    BattleScene gameScene{};      // the scene that plays the battle
    int32_t maxTimeBattle = 0;    // time limit in seconds
};
GAME_JSON_RECORD_DECLARE(MapBattleDataModel)

// A battle's state for a new player, and whether it is playable at all.
struct MapBattleConfigData {
    IDMapBattle idBattle = IDMapBattle::None;
    MapBattlePlayStatus configPlayStatus = MapBattlePlayStatus::CommingSoon;
};
GAME_JSON_RECORD_DECLARE(MapBattleConfigData)

// One item a battle requires.
struct MapBattleRequireItemData {
    IDCategoryInventoryItem idCategory = IDCategoryInventoryItem::None;
    IDInventoryItem idInventoryItem = IDInventoryItem::None;
    int32_t requireQuantity = 0;
};
GAME_JSON_RECORD_DECLARE(MapBattleRequireItemData)

// What a battle requires.
struct MapBattleInventoryData {
    IDMapBattle idBattle = IDMapBattle::None;
    std::vector<MapBattleRequireItemData> requireItemData;
};
GAME_JSON_RECORD_DECLARE(MapBattleInventoryData)

// One row of the battle entry check: a required item, how many are required and how many of them
// the player owns (never more than required).
struct MapBattleOwnedPerRequireItemData {
    IDCategoryInventoryItem idCategory = IDCategoryInventoryItem::None;
    IDInventoryItem idInventoryItem = IDInventoryItem::None;
    int32_t requireQuantity = 0;
    int64_t ownedQuantity = 0;

    bool IsEnough() const { return ownedQuantity >= requireQuantity; }
};

// Report pictures of the player's and the enemy's items.
struct InventorySpriteDataAlly {
    IDInventoryItem id = IDInventoryItem::None;
    SpriteKey sprite;
};
GAME_JSON_RECORD_DECLARE(InventorySpriteDataAlly)

struct InventorySpriteDataEnemy {
    IDEnemyInventoryItem id = IDEnemyInventoryItem::None;
    SpriteKey sprite;
};
GAME_JSON_RECORD_DECLARE(InventorySpriteDataEnemy)

// The picture shown for amounts of currency below rangeMax.
struct CurrencyPackData {
    int64_t rangeMax = 0;
    SpriteKey sprite;
};
GAME_JSON_RECORD_DECLARE(CurrencyPackData)

// The value of one destroyed enemy unit for the coin reward.
struct EnemyWeaponCostData {
    IDEnemyInventoryItem id = IDEnemyInventoryItem::None;
    int32_t cost = 0;
};
GAME_JSON_RECORD_DECLARE(EnemyWeaponCostData)

// The flag of a side.
struct FlagData {
    CountryBattle country{};
    SpriteKey flag;
};
GAME_JSON_RECORD_DECLARE(FlagData)

// The reward metric values: coins per unit of destroyed enemy cost, and the battle time (seconds)
// at or under which a win earns the best star score.
struct MetricData {
    float ratioCoinPerBattle = 0;
    float bestTimePerBattle = 0;
};
GAME_JSON_RECORD_DECLARE(MetricData)
