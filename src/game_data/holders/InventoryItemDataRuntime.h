#pragma once
// The records of the inventory and currency save files.
#include "src/game_data/records/InventoryItemDataModel.h"
#include "src/game_data/storage/IStructable.h"
#include "src/game_data/storage/RecordJson.h"
#include "src/game_data/storage/RuntimeData.h"

#include <memory>
#include <vector>

// The record of "inventory_item_data": one entry per owned item, in the order items were added.
// Entries are shared objects: the holder hands them out and changes through them are its own.
class InventoryItemDataRuntime : public IStructable<InventoryItemDataRuntime> {
public:
    static constexpr bool IsClassRecord = true;

    std::vector<std::shared_ptr<InventoryItemDataModel>> DataRuntime;

    InventoryItemDataRuntime SetDefault() override {
        DataRuntime = {};
        return *this;
    }
    bool IsEmpty() const { return DataRuntime.empty(); }
};

// Written as {"DataRuntime":[entries]}.
GAME_JSON_RECORD_DECLARE(InventoryItemDataRuntime)

// The record of "currency_item_data": one entry per currency, in the order of the currency
// catalogue.
class CurrencyItemDataRuntime : public RuntimeData, public IStructable<CurrencyItemDataRuntime> {
public:
    static constexpr bool IsClassRecord = true;

    std::vector<std::shared_ptr<CurrencyData>> DataRuntime;

    CurrencyItemDataRuntime SetDefault() override {
        DataRuntime = {};
        return *this;
    }
    bool IsEmpty() const { return DataRuntime.empty(); }
};

GAME_JSON_RECORD_DECLARE(CurrencyItemDataRuntime)
