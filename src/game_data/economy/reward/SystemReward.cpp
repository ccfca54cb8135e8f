/*
 * Carries a reward from its publisher to the player's holdings and the screen. PublishReward sends
 * the payload through the pipe, and the one subscribed SystemReward receives it. The payload's two
 * flags then choose independently between granting, showing, both or neither. Granting and showing
 * run as separate tasks, so the popup does not wait for the saves.
 */
#include "src/game_data/economy/reward/SystemReward.h"

#include "src/core/message/DisposableExtensions.h"
#include "src/core/message/MorvaPipe.h"
#include "src/game_data/economy/reward/RewardModal.h"
#include "src/ui/dialogs/ModalContainer.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"

using MorvaMessage::DisposableExtensions;
using MorvaMessage::MorvaPipe;
namespace UI = MorvaGames::Core::UINavigator;

// Answers whether a listener took the payload. Nothing is queued for a listener that starts later,
// so a false answer means the reward was neither granted nor shown.
bool PublishReward(const ListRewardDataPayload& payload) {
    const bool handled = MorvaPipe::Publish(payload);
    if (!handled)
        Eng::Log::Error("[SystemReward] a reward of " + std::to_string(payload.Rewards.size()) +
                        " rows was published with no SystemReward listening; it is lost");
    return handled;
}

void SystemReward::Inject(Eng::DI::IObjectResolver& resolver) {
    _currencyItemDataHolder = resolver.ResolveShared<CurrencyItemDataHolder>();
    _inventoryItemDataHolder = resolver.ResolveShared<InventoryItemDataHolder>();
    _inventoryItemDataConfig = resolver.ResolveShared<InventoryItemDataConfig>();
}

void SystemReward::Start() {
    // The check comes before the subscription, so a refused duplicate never receives a payload.
    if (s_instance && s_instance.get() != this) {
        Eng::Log::Error("[SystemReward] a second SystemReward was refused on '" + gameObject().name() + "'");
        Eng::Destroy(this);
        return;
    }
    s_instance = Eng::Ref<SystemReward>(this);
    DisposableExtensions::DisposeOnDestroy(MorvaPipe::Subscriber<ListRewardDataPayload>(this, &SystemReward::OnRewardDataItems),
                                           *this);
}

void SystemReward::OnDestroy() {
    // A refused duplicate is destroyed too, and must not clear the pointer to the instance that is
    // still listening.
    if (s_instance.get() == this) s_instance = nullptr;
}

void SystemReward::OnRewardDataItems(ListRewardDataPayload data) {
    // This call gets its own copy of the payload. It has to come before ShowPopup, which takes the
    // original by move and leaves data unusable for granting.
    if (data.IsRewardSource) OnRewardInventory(data).Forget();
    if (data.IsSilentReward) return;
    ShowPopup(std::move(data)).Forget();
}

Eng::Task<void> SystemReward::OnRewardInventory(ListRewardDataPayload data) {
    // Held for the whole walk: the scene (and this component) may go before the last save.
    auto currency = _currencyItemDataHolder;
    auto inventory = _inventoryItemDataHolder;
    // The payload is a by-value parameter, so it lives as long as the task and the references into
    // it hold across each await. With a weapon followed by coins, the coins are added only after
    // the weapon's change has finished.
    for (const auto& reward : data.Rewards) {
        switch (reward.CategoryId) {
        case IDCategoryInventoryItem::Weapon:
        case IDCategoryInventoryItem::Bullet:
        case IDCategoryInventoryItem::Soldier:
            co_await inventory->ChangeQuantityItemPlayerDataAsync(reward.CategoryId, reward.SubCategoryId,
                                                                  reward.Quantity);
            break;
        case IDCategoryInventoryItem::Currency:
            co_await currency->ChangeQuantityItemPlayerDataAsync(IDCategoryInventoryItem::Currency,
                                                                 reward.SubCategoryId, reward.Quantity);
            break;
        default:
            break;
        }
    }
}

Eng::Task<void> SystemReward::ShowPopup(ListRewardDataPayload data) {
    UI::Modal* modal = co_await UI::ModalContainer::Show(kRewardPopupKey);
    // The cast gives null if no popup came back or it is of another type, and then no rows are
    // made. For a RewardModal, Setup is also what ends the wait in its Initialize.
    if (auto* popup = dynamic_cast<RewardModal*>(modal)) popup->Setup(data.Rewards);
}
