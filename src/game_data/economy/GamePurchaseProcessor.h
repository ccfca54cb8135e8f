#pragma once
// Buys packs of an inventory item for in-game currency: pays, delivers, then announces the
// purchase so the reward popup shows what was received. One for the run, made by the root scope.
#include "src/game_data/holders/CurrencyItemDataHolder.h"
#include "src/game_data/holders/InventoryItemDataHolder.h"
#include "src/game_data/records/Catalogues.h"

#include "engine/tasks/Task.h"

#include <cstdint>
#include <functional>
#include <memory>

class GamePurchaseProcessor {
public:
    // Set by the root scope: the shared holders and the item catalogue.
    std::shared_ptr<::CurrencyItemDataHolder> CurrencyItemDataHolder;
    std::shared_ptr<::InventoryItemDataHolder> InventoryItemDataHolder;
    std::shared_ptr<::InventoryItemDataConfig> InventoryItemDataConfig;

    using SuccessCallback = std::function<void(std::shared_ptr<InventoryItemDataModel>)>;
    using ErrorCallback = std::function<void()>;

    // Starts the purchase of `amoutPack` packs and returns at once. In order: pays price x packs
    // from the currency holder (saved); when refused (too little, a currency not held, or fewer
    // than 1 pack) runs onError and changes nothing; otherwise adds quantityPack x packs to the
    // inventory (saved), publishes a not-source, not-silent reward of the quantity received and
    // runs onSuccess with the item's record. Either callback may be empty.
    void BuyItemAsync(IDCategoryInventoryItem idCategory, IDInventoryItem idItem, int32_t amoutPack,
                      SuccessCallback onSuccess, ErrorCallback onError);

    // The same purchase as a task, completing after the callback has run (for tests and callers
    // that want to wait).
    Eng::Task<void> BuyItemRoutine(IDCategoryInventoryItem idCategory, IDInventoryItem idItem, int32_t amoutPack,
                                   SuccessCallback onSuccess, ErrorCallback onError);
};
