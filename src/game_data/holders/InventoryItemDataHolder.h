#pragma once
// The player's weapons, ammunition and soldiers, in "inventory_item_data.dat".
#include "src/game_data/holders/InventoryItemDataRuntime.h"
#include "src/game_data/records/Catalogues.h"
#include "src/game_data/storage/DataHolder.h"

#include <cstdint>
#include <memory>

class InventoryItemDataHolder final
    : public BaseLocalInventoryDataHolder<InventoryItemDataRuntime, IDCategoryInventoryItem, InventoryItemDataModel> {
public:
    // The item catalogue; set by whoever creates the holder.
    std::shared_ptr<InventoryItemDataConfig> inventoryItemDataConfig;

    // Loads the file; an empty list becomes the catalogue's starting items, saved before the
    // holder reports loaded. A non-empty list is kept as it is.
    Eng::Task<void> LoadDataAsync() override;

    // The amount held. An item the list lacks is added at its starting amount first (the save is
    // started, not awaited); before the load has finished it is answered without being added.
    int64_t GetQuantityItemPlayerData(IDCategoryInventoryItem category, int32_t idItem) override;
    // The holder's own entry (shared: later changes show through it). An item the list lacks is
    // added first; before the load has finished a new entry is answered without being kept.
    std::shared_ptr<InventoryItemDataModel> GetItemData(IDCategoryInventoryItem category, int32_t idItem) override;
    // Adds `quantity`, saves, and completes with the new amount, or -1 when the amount would
    // fall below zero. For a held item nothing changes then; an item the list lacks is added at
    // its starting amount either way (and saved). A failed save is logged and the change stands.
    // Before the load has finished the change is refused (-1, logged, nothing saved).
    Eng::Task<int64_t> ChangeQuantityItemPlayerDataAsync(IDCategoryInventoryItem category, int32_t idItem,
                                                         int64_t quantity) override;
    // The same change and answer at once, without saving; the caller saves afterwards. Refused
    // the same way before the load has finished.
    int64_t ChangeQuantityItemPlayerData(IDCategoryInventoryItem category, int32_t idItem, int64_t quantity);

private:
    InventoryItemDataRuntime& Record();
    std::shared_ptr<InventoryItemDataModel> Find(IDCategoryInventoryItem category, int32_t idItem);
    // A new entry for an item the list lacks, at its catalogue starting amount. An item the
    // catalogue does not list starts at 0 under the pair asked for.
    std::shared_ptr<InventoryItemDataModel> MakeFromCatalogue(IDCategoryInventoryItem category, int32_t idItem) const;
    // The change without a save; `changed` tells whether the list or an amount changed.
    int64_t ApplyChange(IDCategoryInventoryItem category, int32_t idItem, int64_t quantity, bool& changed);
};
