/*
 * Wraps a single reward in a one-row payload and passes it to PublishReward, which logs an error
 * if nobody is listening.
 */
#include "src/game_data/economy/reward/AdRewardProcessor.h"

#include "src/game_data/economy/ListRewardDataPayload.h"

void AdRewardProcessor::RewardItem(IDCategoryInventoryItem idCategory, int32_t idItem, int64_t amount) {
    PublishReward(ListRewardDataPayload{{InventoryItemDataModel(idCategory, idItem, amount)}, true, false});
}
