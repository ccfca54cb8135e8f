/*
 * Forwards a purchase to the shared processor and moves both callbacks along; without a processor,
 * onError (if given) runs before the call returns.
 */
#include "src/game_data/startup/GamePurchaseProcessorAdapter.h"

void GamePurchaseProcessorAdapter::BuyItemAsync(IDCategoryInventoryItem idCategory, IDInventoryItem idItem,
                                                int32_t amoutPack, SuccessCallback onSuccess, ErrorCallback onError) {
    if (!_processor) {
        if (onError) onError();
        return;
    }
    _processor->BuyItemAsync(idCategory, idItem, amoutPack, std::move(onSuccess), std::move(onError));
}
