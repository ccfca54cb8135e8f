/*
 * Fills the reward popup and holds back its appearance until that is done. Setup and Initialize
 * may run in either order, because they meet only through the _doneSetup flag.
 */
#include "src/game_data/economy/reward/RewardModal.h"

#include "src/core/sound/SoundManager.h"
#include "src/game_data/economy/reward/RewardViewItem.h"

#include "engine/core/Engine.h"
#include "engine/tasks/Scheduler.h"

void RewardModal::Inject(Eng::DI::IObjectResolver& resolver) {
    _currencyItemDataHolder = resolver.ResolveShared<CurrencyItemDataHolder>();
}

void RewardModal::OnEnable() {
    Modal::OnEnable();
    SoundManager::PlayAudioSFX(sfxPopupOpen.get());
}

void RewardModal::Setup(const std::vector<InventoryItemDataModel>& listReward) {
    if (rewardViewItemTemplate && contentReward) {
        for (const auto& reward : listReward) {
            Eng::GameObject* row = Eng::Instantiate(*rewardViewItemTemplate, contentReward.get());
            if (auto* item = row->GetComponent<RewardViewItem>()) item->Setup(reward);
        }
    }
    // Set even when the template is missing or the list is empty; otherwise Initialize would go on
    // waiting for as long as the popup lives.
    _doneSetup = true;
}

Eng::Task<void> RewardModal::Initialize() {
    Eng::Ref<RewardModal> self(this);
    while (!_doneSetup) {
        co_await Eng::Tasks::NextFrame();
        if (!self) co_return;
    }
    co_await Modal::Initialize();
}

void RewardModal::OnClose() {
    Modal::OnClose();
    // Runs after the base close, so the counters start to animate once the popup has been told to
    // go.
    if (_currencyItemDataHolder) _currencyItemDataHolder->CheckBurstCurrency();
}
