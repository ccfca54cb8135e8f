#pragma once
// Turns a watched rewarded ad into a reward payload. One for the run, made by the root scope.
#include "src/game_data/holders/CurrencyItemDataHolder.h"
#include "src/game_data/holders/InventoryItemDataHolder.h"

#include <cstdint>
#include <memory>

class AdRewardProcessor {
public:
    // Set by the root scope; held, not used (SystemReward grants).
    std::shared_ptr<CurrencyItemDataHolder> currencyItemDataHolder;
    std::shared_ptr<InventoryItemDataHolder> inventoryItemDataHolder;

    // Publishes one reward of `amount` of (idCategory, idItem), to be granted and shown.
    void RewardItem(IDCategoryInventoryItem idCategory, int32_t idItem, int64_t amount);
};
