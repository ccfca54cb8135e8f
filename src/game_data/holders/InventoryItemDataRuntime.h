#pragma once
// The records of the inventory and currency save files.
#include "src/game_data/records/InventoryItemDataModel.h"
#include "src/game_data/storage/IStructable.h"
#include "src/game_data/storage/RuntimeData.h"
#include "src/game_data/storage/SharedListJson.h"

#include "engine/platform/Json.h"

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

inline void EngJsonRecordMarker(InventoryItemDataRuntime*) {}
inline void to_json(Eng::Json& json, const InventoryItemDataRuntime& value) {
    json = Eng::Json::object();
    json["DataRuntime"] = SharedListToJson(value.DataRuntime);
}
inline void from_json(const Eng::Json& json, InventoryItemDataRuntime& value) {
    if (json.is_null()) return;
    Eng::JsonDetail::RequireObject(json);
    ReadSharedListMember(json, "DataRuntime", value.DataRuntime);
}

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

inline void EngJsonRecordMarker(CurrencyItemDataRuntime*) {}
inline void to_json(Eng::Json& json, const CurrencyItemDataRuntime& value) {
    json = Eng::Json::object();
    json["DataRuntime"] = SharedListToJson(value.DataRuntime);
}
inline void from_json(const Eng::Json& json, CurrencyItemDataRuntime& value) {
    if (json.is_null()) return;
    Eng::JsonDetail::RequireObject(json);
    ReadSharedListMember(json, "DataRuntime", value.DataRuntime);
}
