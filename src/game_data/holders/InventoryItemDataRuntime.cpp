/*
 * Converts the inventory and currency records to and from JSON; the entries sit behind shared
 * pointers, so both directions go through the shared-list helpers, and each reader must use the
 * key its writer used or the saved entries are not found.
 */
#include "src/game_data/holders/InventoryItemDataRuntime.h"

#include "src/game_data/storage/RecordJsonDefine.h"
#include "src/game_data/storage/SharedListJson.h"

void EngJsonRecordMarker(InventoryItemDataRuntime*) {}
void to_json(Eng::Json& json, const InventoryItemDataRuntime& value) {
    json = Eng::Json::object();
    json["DataRuntime"] = SharedListToJson(value.DataRuntime);
}
void from_json(const Eng::Json& json, InventoryItemDataRuntime& value) {
    // A JSON null leaves the record as the caller passed it; anything else must be an object.
    if (json.is_null()) return;
    Eng::JsonDetail::RequireObject(json);
    ReadSharedListMember(json, "DataRuntime", value.DataRuntime);
}

void EngJsonRecordMarker(CurrencyItemDataRuntime*) {}
void to_json(Eng::Json& json, const CurrencyItemDataRuntime& value) {
    json = Eng::Json::object();
    json["DataRuntime"] = SharedListToJson(value.DataRuntime);
}
void from_json(const Eng::Json& json, CurrencyItemDataRuntime& value) {
    if (json.is_null()) return;
    Eng::JsonDetail::RequireObject(json);
    ReadSharedListMember(json, "DataRuntime", value.DataRuntime);
}
