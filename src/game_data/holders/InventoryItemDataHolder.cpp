/*
 * Looks up and changes the player's items, adding an item on first mention so that callers need
 * not create it. The public methods try Find first and fall back on MakeFromCatalogue; both kinds
 * of change share ApplyChange and differ in who saves. Entries are shared pointers into the one
 * record, so an amount written through them is what the next save stores. Until loading has
 * finished, reads answer without adding and changes are refused.
 */
#include "src/game_data/holders/InventoryItemDataHolder.h"

#include "src/game_data/GameMath.h"

#include <stdexcept>

namespace {
constexpr const char* kTag = "InventoryItemDataHolder";
}

Eng::Task<void> InventoryItemDataHolder::LoadDataAsync() {
    data = co_await LoadDataLocalAsync();
    if (!data || data->IsEmpty()) {
        if (!inventoryItemDataConfig) throw std::logic_error("InventoryItemDataHolder: no item catalogue set");
        auto record = std::make_shared<InventoryItemDataRuntime>();
        record->DataRuntime = inventoryItemDataConfig->DefaultData(true);
        data = std::move(record);
        co_await SaveDataLocalAsync();
    }
    DoneLoadData();
}

InventoryItemDataRuntime& InventoryItemDataHolder::Record() {
    // Before the first load there is no record; an empty one keeps early callers safe.
    if (!data) data = std::make_shared<InventoryItemDataRuntime>();
    return *data;
}

std::shared_ptr<InventoryItemDataModel> InventoryItemDataHolder::Find(IDCategoryInventoryItem category, int32_t idItem) {
    for (const auto& entry : Record().DataRuntime)
        if (entry && entry->CategoryId == category && entry->SubCategoryId == idItem) return entry;
    return nullptr;
}

std::shared_ptr<InventoryItemDataModel> InventoryItemDataHolder::MakeFromCatalogue(IDCategoryInventoryItem category,
                                                                                   int32_t idItem) const {
    InventoryConfigDataModel entry{};
    if (inventoryItemDataConfig) entry = inventoryItemDataConfig->GetItem(category, static_cast<IDInventoryItem>(idItem));
    // The catalogue's answer is used only when it carries the pair asked for. Stored under another
    // pair, the entry would be missed by Find, and each later query would append one more.
    if (entry.idCategory != category || EnumToInt(entry.idItem) != idItem)
        return std::make_shared<InventoryItemDataModel>(category, idItem, 0);
    return std::make_shared<InventoryItemDataModel>(entry.ParseToInventoryItemDataModel());
}

int64_t InventoryItemDataHolder::GetQuantityItemPlayerData(IDCategoryInventoryItem category, int32_t idItem) {
    if (auto entry = Find(category, idItem)) return entry->Quantity;
    auto added = MakeFromCatalogue(category, idItem);
    if (!IsDoneLoad()) return added->Quantity; // not kept: the load replaces the record
    // This read also writes: the entry stays in the list, so the next query finds it and starts no
    // further save.
    Record().DataRuntime.push_back(added);
    SaveDataLocal();
    return added->Quantity;
}

std::shared_ptr<InventoryItemDataModel> InventoryItemDataHolder::GetItemData(IDCategoryInventoryItem category,
                                                                             int32_t idItem) {
    if (auto entry = Find(category, idItem)) return entry;
    auto added = MakeFromCatalogue(category, idItem);
    if (!IsDoneLoad()) return added; // not kept: the load replaces the record
    Record().DataRuntime.push_back(added);
    SaveDataLocalLoggingFailure(kTag).Forget();
    return added;
}

// With 5 held, -8 gives -3: the answer is -1, changed is false and the 5 stays. An item missing
// from the list that starts at 3 is still added at 3 by a change of -5, with answer -1 but changed
// true; +4 adds it at 7.
int64_t InventoryItemDataHolder::ApplyChange(IDCategoryInventoryItem category, int32_t idItem, int64_t quantity,
                                             bool& changed) {
    if (auto entry = Find(category, idItem)) {
        // The sum stops at the limit of int64_t; wrapping round would turn a large gain into a
        // negative sum, which is read here as a refusal.
        const int64_t sum = GameMath::SaturatingAdd(entry->Quantity, quantity);
        if (sum < 0) {
            changed = false;
            return -1;
        }
        entry->Quantity = sum;
        changed = true;
        return sum;
    }
    auto added = MakeFromCatalogue(category, idItem);
    const int64_t sum = GameMath::SaturatingAdd(added->Quantity, quantity);
    changed = true;
    if (sum >= 0) {
        added->Quantity = sum;
        Record().DataRuntime.push_back(added);
        return sum;
    }
    Record().DataRuntime.push_back(added);
    return -1;
}

Eng::Task<int64_t> InventoryItemDataHolder::ChangeQuantityItemPlayerDataAsync(IDCategoryInventoryItem category,
                                                                              int32_t idItem, int64_t quantity) {
    if (RefusedBeforeLoad(kTag, "ChangeQuantityItemPlayerDataAsync")) co_return -1;
    bool changed = false;
    const int64_t answer = ApplyChange(category, idItem, quantity, changed);
    // Decided by changed, not by the answer, since -1 can come with a newly added entry that has
    // to be stored.
    if (changed) co_await SaveDataLocalLoggingFailure(kTag);
    co_return answer;
}

int64_t InventoryItemDataHolder::ChangeQuantityItemPlayerData(IDCategoryInventoryItem category, int32_t idItem,
                                                              int64_t quantity) {
    if (RefusedBeforeLoad(kTag, "ChangeQuantityItemPlayerData")) return -1;
    bool changed = false;
    return ApplyChange(category, idItem, quantity, changed);
}
