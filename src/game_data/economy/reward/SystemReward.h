#pragma once
// The one listener of reward payloads in a scene: grants what a payload asks to grant and shows
// the reward popup unless the payload is silent.
#include "src/game_data/economy/ListRewardDataPayload.h"
#include "src/game_data/holders/CurrencyItemDataHolder.h"
#include "src/game_data/holders/InventoryItemDataHolder.h"
#include "src/game_data/records/Catalogues.h"

#include "engine/core/Component.h"
#include "engine/di/Container.h"
#include "engine/tasks/Task.h"

#include <memory>

class SystemReward : public Eng::Behaviour, public Eng::DI::IInjectable {
public:
    // Template key of the reward popup.
    static constexpr const char* kRewardPopupKey = "prefab_reward_popup";

    // The listening instance, nullptr when none is alive.
    static SystemReward* Instance() { return s_instance.get(); }

    // Grants a source payload's rewards (not waited for), then, unless the payload is silent,
    // shows the reward popup with one row per reward.
    void OnRewardDataItems(ListRewardDataPayload data);
    // Adds the rewards one after another in list order, each change saved before the next:
    // Weapon, Bullet and Soldier to the inventory, Currency to the currency holder; other
    // categories are shown but not granted. Answers are not examined.
    Eng::Task<void> OnRewardInventory(ListRewardDataPayload data);

    void Inject(Eng::DI::IObjectResolver& resolver) override;

protected:
    // Subscribes for the component's lifetime. A second instance while one listens is refused
    // (logged and removed), so no reward is granted twice.
    void Start() override;
    void OnDestroy() override;

private:
    Eng::Task<void> ShowPopup(ListRewardDataPayload data);

    std::shared_ptr<CurrencyItemDataHolder> _currencyItemDataHolder;
    std::shared_ptr<InventoryItemDataHolder> _inventoryItemDataHolder;
    std::shared_ptr<InventoryItemDataConfig> _inventoryItemDataConfig;   // held, not used

    static inline Eng::Ref<SystemReward> s_instance;
};
