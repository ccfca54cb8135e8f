#pragma once
// What the required-item rows and the inventory panel ask of the item purchase service: buy packs
// of one item for in-game currency and report the outcome through one of the callbacks. The
// root scope registers the game's purchase processor under this interface.
#include "src/game_data/records/GameEnums.h"
#include "src/game_data/records/InventoryItemDataModel.h"

#include <cstdint>
#include <functional>
#include <memory>

class IGamePurchaseProcessor {
public:
    using SuccessCallback = std::function<void(std::shared_ptr<InventoryItemDataModel>)>;
    using ErrorCallback = std::function<void()>;
    virtual ~IGamePurchaseProcessor() = default;
    // Starts the purchase and returns at once; onSuccess gets the item's record after it,
    // onError runs when the price cannot be paid. Either may be empty.
    virtual void BuyItemAsync(IDCategoryInventoryItem idCategory, IDInventoryItem idItem, int32_t amoutPack,
                              SuccessCallback onSuccess, ErrorCallback onError) = 0;
};
