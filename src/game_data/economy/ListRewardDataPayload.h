#pragma once
// Every reward of the game travels as one of these on the bus; SystemReward grants it (when the
// publisher has not already) and shows the reward popup (unless it is silent).
#include "src/game_data/records/InventoryItemDataModel.h"

#include <vector>

struct ListRewardDataPayload {
    // The rewards, in the order they are granted and shown.
    std::vector<InventoryItemDataModel> Rewards;
    // True when SystemReward must add the rewards to the holders; false when they are added.
    bool IsRewardSource = false;
    // True when no popup is shown.
    bool IsSilentReward = false;
};

// Publishes a reward payload; a payload nobody received (no SystemReward alive) is logged as an
// error, since its rewards are lost. Returns whether a SystemReward handled it.
bool PublishReward(const ListRewardDataPayload& payload);
