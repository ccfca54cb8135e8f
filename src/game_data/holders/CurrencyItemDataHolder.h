#pragma once
// The player's coins and stars, in "currency_item_data.dat".
#include "src/game_data/holders/CurrencyPayLoads.h"
#include "src/game_data/holders/InventoryItemDataRuntime.h"
#include "src/game_data/records/Catalogues.h"
#include "src/game_data/storage/DataHolder.h"

#include <cstdint>
#include <memory>

class CurrencyItemDataHolder final
    : public BaseLocalInventoryDataHolder<CurrencyItemDataRuntime, IDCategoryInventoryItem, CurrencyData> {
public:
    // The currency catalogue; set by whoever creates the holder.
    std::shared_ptr<CurrencyItemDataConfig> currencyItemDataConfig;

    // Loads the file. A non-empty list is rebuilt in catalogue order (amounts of listed
    // currencies kept, missing ones at 0, unlisted ones dropped) without saving; an empty one
    // becomes the catalogue's starting amounts, saved before the holder reports loaded.
    Eng::Task<void> LoadDataAsync() override;

    // The amount held, 0 for a currency that is not held.
    int64_t GetQuantityItemPlayerData(IDCategoryInventoryItem category, int32_t idItem) override;
    // The holder's own entry, or nullptr for a currency that is not held. Nothing is added.
    std::shared_ptr<CurrencyData> GetItemData(IDCategoryInventoryItem idCategory, int32_t idItem) override;
    // Adds `quantity` (negative to pay), remembers the amount before in previousQuantity, saves,
    // publishes ChangeCurrencyPayLoad and completes with the new amount; -1 with nothing changed
    // when the amount would fall below zero or the currency is not held. A failed save is logged
    // and the change stands (the payload still follows). Refused (-1, logged) before the load has
    // finished.
    Eng::Task<int64_t> ChangeQuantityItemPlayerDataAsync(IDCategoryInventoryItem idCategory, int32_t idItem,
                                                         int64_t quantity) override;
    // For each currency whose amount differs from previousQuantity, in list order: aligns
    // previousQuantity and publishes CheckBurstCurrencyPayLoad (old previousQuantity -> amount).
    // Starts a save when anything was published. Does nothing (logged) before the load has
    // finished.
    void CheckBurstCurrency();

private:
    CurrencyItemDataRuntime& Record();
    std::shared_ptr<CurrencyData> Find(IDCategoryInventoryItem category, int32_t idItem);
};
