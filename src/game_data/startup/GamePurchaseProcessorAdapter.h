#pragma once
// The run's purchase processor as the required-item rows and the inventory panel ask for it.
#include "src/front_end/map_battle/IGamePurchaseProcessor.h"
#include "src/game_data/economy/GamePurchaseProcessor.h"

#include <memory>

class GamePurchaseProcessorAdapter : public IGamePurchaseProcessor {
public:
    explicit GamePurchaseProcessorAdapter(std::shared_ptr<GamePurchaseProcessor> processor)
        : _processor(std::move(processor)) {}

    // Hands the purchase to the processor unchanged; without one the purchase is refused
    // (onError runs).
    void BuyItemAsync(IDCategoryInventoryItem idCategory, IDInventoryItem idItem, int32_t amoutPack,
                      SuccessCallback onSuccess, ErrorCallback onError) override;

    // The processor the purchases go to.
    const std::shared_ptr<GamePurchaseProcessor>& Processor() const { return _processor; }

private:
    std::shared_ptr<GamePurchaseProcessor> _processor;
};
