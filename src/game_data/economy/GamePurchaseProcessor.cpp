#include "src/game_data/economy/GamePurchaseProcessor.h"

#include "src/game_data/economy/ListRewardDataPayload.h"

#include "engine/log/Log.h"

#include <stdexcept>
#include <string>

void GamePurchaseProcessor::BuyItemAsync(IDCategoryInventoryItem idCategory, IDInventoryItem idItem, int32_t amoutPack,
                                         SuccessCallback onSuccess, ErrorCallback onError) {
    BuyItemRoutine(idCategory, idItem, amoutPack, std::move(onSuccess), std::move(onError)).Forget();
}

Eng::Task<void> GamePurchaseProcessor::BuyItemRoutine(IDCategoryInventoryItem idCategory, IDInventoryItem idItem,
                                                      int32_t amoutPack, SuccessCallback onSuccess,
                                                      ErrorCallback onError) {
    if (!CurrencyItemDataHolder || !InventoryItemDataHolder || !InventoryItemDataConfig)
        throw std::logic_error("GamePurchaseProcessor: a holder or the item catalogue is not set");
    // A count below one would pay a negative price, that is, hand out currency.
    if (amoutPack < 1) {
        Eng::Log::Error("[GamePurchaseProcessor] refused a purchase of " + std::to_string(amoutPack) + " packs");
        if (onError) onError();
        co_return;
    }
    // Hold the services for the whole purchase: it outlives the screen that started it.
    auto currency = CurrencyItemDataHolder;
    auto inventory = InventoryItemDataHolder;
    const InventoryConfigDataModel item = InventoryItemDataConfig->GetItem(idCategory, idItem);

    // The price in 64 bits: a large pack count cannot wrap it into a gain.
    const int64_t price = static_cast<int64_t>(item.priceOther.amount) * amoutPack;
    const int64_t paid = co_await currency->ChangeQuantityItemPlayerDataAsync(
        item.priceOther.idCategory, EnumToInt(item.priceOther.idItem), -price);
    if (paid < 0) {
        if (onError) onError();
        co_return;
    }

    const int64_t quantity = item.quantityPack * static_cast<int64_t>(amoutPack);
    const int32_t id = EnumToInt(idItem);
    co_await inventory->ChangeQuantityItemPlayerDataAsync(idCategory, id, quantity);
    auto record = inventory->GetItemData(idCategory, id);

    PublishReward(ListRewardDataPayload{{InventoryItemDataModel(idCategory, id, quantity)}, false, false});
    if (onSuccess) onSuccess(record);
}
