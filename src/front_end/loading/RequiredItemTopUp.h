#pragma once
// Before a battle that is opened straight from the command line: the purchases the ready
// screen's rows let the player make, made for each required item the player holds too few of.
#include "src/game_data/economy/GamePurchaseProcessor.h"
#include "src/game_data/economy/ListRewardDataPayload.h"
#include "src/game_data/records/Catalogues.h"
#include "src/core/message/HandlerOwner.h"

#include "engine/tasks/Task.h"

#include <memory>

namespace Velk21::Loading {

class RequiredItemTopUp {
public:
    // For each item battle `battle` requires and the purchases' inventory holds too few of, in
    // the order the battle lists them: buys through `purchases`, at the item's price, the whole
    // packs that cover the shortfall, one purchase after another. When the player's currency
    // cannot pay for all of them (or an item is not sold) nothing is bought. What is received
    // and each item left short is logged (no reward popup is shown). Returns how many required
    // items are still short.
    // Throws std::logic_error when the catalogue, the processor or its holders are missing.
    static Eng::Task<int> Run(IDMapBattle battle, std::shared_ptr<const MapBattleDataConfig> battles,
                              std::shared_ptr<GamePurchaseProcessor> purchases);

private:
    // The purchases announce what they delivered for the reward popup, which does not exist
    // before a battle opened this way: the announcements are logged instead while it runs.
    void OnPurchaseAnnounced(ListRewardDataPayload payload);

    MorvaMessage::HandlerOwner _busOwner;
};

} // namespace Velk21::Loading
