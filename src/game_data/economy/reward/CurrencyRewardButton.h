#pragma once
// A button that offers a fixed amount of currency for watching a rewarded ad. It turns available
// 10 frames after an ad is ready and unavailable 10 frames after one starts showing.
#include "src/core/ads/RewardAdsController.h"
#include "src/game_data/economy/reward/AdRewardProcessor.h"

#include "engine/core/Component.h"
#include "engine/di/Container.h"
#include "engine/math/Color.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Button.h"

#include <cstdint>
#include <memory>

class CurrencyRewardButton : public Eng::Behaviour, public Eng::DI::IInjectable {
public:
    // Frames between an ad's news (or its reward) and the button's answer to it.
    static constexpr int kDelayFrames = 10;

    // Editor data: what the ad pays.
    IDCategoryInventoryItem iDCategoryInventoryItem = IDCategoryInventoryItem::Currency;
    IDCurrencyItem iDCurrencyItem = IDCurrencyItem::VelkCoin;
    int64_t amount = 0;
    Eng::Ref<Eng::Text> txtAmountReward;
    Eng::Ref<Eng::Button> btnReward;
    Eng::Ref<Eng::GameObject> objCanReward;
    Eng::Ref<Eng::GameObject> objCantReward;
    Eng::Color colorActive = Eng::Color::white();
    Eng::Color colorDeactive = Eng::Color::white();

    // After kDelayFrames frames: the amount's colour, the two state objects and the button's
    // interactable flag follow `isCan`. A button destroyed meanwhile is left alone.
    void ShowCanRewardUI(bool isCan);
    // Shows the rewarded ad; kDelayFrames frames after the player has earned it, the amount is
    // granted and shown (even when the button is gone by then).
    void OnClickShowRewardCondition();

    void Inject(Eng::DI::IObjectResolver& resolver) override;

protected:
    // Writes "+{amount} <sprite=0>", binds the click and holds ShowCanRewardUI on the ad
    // controller once; shows the current availability, or asks for an ad when none was loaded.
    void Start() override;
    void OnDestroy() override;

private:
    Eng::Task<void> ShowCanRewardRoutine(bool isCan);
    static Eng::Task<void> GrantAfterDelay(std::shared_ptr<AdRewardProcessor> processor,
                                           IDCategoryInventoryItem category, int32_t id, int64_t amount);
    Eng::Delegate<void(bool)> Handler();

    std::shared_ptr<AdRewardProcessor> adRewardProcessor;
    std::shared_ptr<MorvaGames::IAA::Admob::RewardAdsController> rewardAdsController;
};
