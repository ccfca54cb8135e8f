/*
 * Links a button to the rewarded ad controller in both directions. News from the controller
 * arrives through OnHaveReward and switches the button's look after a short delay. A press asks
 * the controller to show the ad, and its callback hands the amount to the reward processor. The
 * first path stops if the button is destroyed, while the second carries its own copies and goes on
 * without it.
 */
#include "src/game_data/economy/reward/CurrencyRewardButton.h"

#include "engine/core/GameObject.h"
#include "engine/tasks/Scheduler.h"

#include <string>

using MorvaGames::IAA::Admob::RewardAdsController;

void CurrencyRewardButton::Inject(Eng::DI::IObjectResolver& resolver) {
    adRewardProcessor = resolver.ResolveShared<AdRewardProcessor>();
    rewardAdsController = resolver.ResolveShared<RewardAdsController>();
}

// Built from the same object and method on every call, so that the removals in Start and OnDestroy
// name the listener that was added.
Eng::Delegate<void(bool)> CurrencyRewardButton::Handler() {
    return Eng::Delegate<void(bool)>::Bind(this, &CurrencyRewardButton::ShowCanRewardUI);
}

void CurrencyRewardButton::Start() {
    if (txtAmountReward) txtAmountReward->SetText("+" + std::to_string(amount) + " <sprite=0>");
    if (btnReward)
        btnReward->onClick.AddListener(Eng::Delegate<void()>::Bind(this, &CurrencyRewardButton::OnClickShowRewardCondition));
    try {
        if (!rewardAdsController) return;
        // Removing before adding keeps a single registration, so one piece of news does not run
        // the routine twice.
        rewardAdsController->OnHaveReward.RemoveListener(Handler());
        rewardAdsController->OnHaveReward.AddListener(Handler());
        if (rewardAdsController->IsInitialized()) ShowCanRewardUI(rewardAdsController->IsCanShowAd());
        else rewardAdsController->LoadRewardedAd();
    } catch (...) {
        // The ad side is optional: the button simply stays as it is.
    }
}

void CurrencyRewardButton::OnDestroy() {
    if (rewardAdsController) rewardAdsController->OnHaveReward.RemoveListener(Handler());
}

void CurrencyRewardButton::ShowCanRewardUI(bool isCan) { ShowCanRewardRoutine(isCan).Forget(); }

Eng::Task<void> CurrencyRewardButton::ShowCanRewardRoutine(bool isCan) {
    // The wait spans several frames in which the button can be destroyed; the members below may be
    // touched only while self still holds.
    Eng::Ref<CurrencyRewardButton> self(this);
    co_await Eng::Tasks::DelayFrame(kDelayFrames);
    if (!self) co_return;
    if (txtAmountReward) txtAmountReward->SetColor(isCan ? colorActive : colorDeactive);
    if (objCanReward) objCanReward->SetActive(isCan);
    if (objCantReward) objCantReward->SetActive(!isCan);
    if (btnReward) btnReward->SetInteractable(isCan);
}

void CurrencyRewardButton::OnClickShowRewardCondition() {
    if (!rewardAdsController) return;
    // The reward is earned once; it is granted even when the button has gone meanwhile.
    auto processor = adRewardProcessor;
    // Copied into locals so that the callback captures values and not this, which may be gone when
    // the ad ends. Later edits to the fields do not change what this press pays.
    const auto category = iDCategoryInventoryItem;
    const int32_t id = EnumToInt(iDCurrencyItem);
    const int64_t paid = amount;
    rewardAdsController->ShowRewardedAd(
        [processor, category, id, paid] { GrantAfterDelay(processor, category, id, paid).Forget(); });
}

// Static, so nothing of the button can be read after the delay; the shared pointer keeps the
// processor alive until then.
Eng::Task<void> CurrencyRewardButton::GrantAfterDelay(std::shared_ptr<AdRewardProcessor> processor,
                                                      IDCategoryInventoryItem category, int32_t id, int64_t amount) {
    co_await Eng::Tasks::DelayFrame(kDelayFrames);
    if (processor) processor->RewardItem(category, id, amount);
}
