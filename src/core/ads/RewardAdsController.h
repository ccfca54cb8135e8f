#pragma once
#include "engine/core/Delegate.h"
#include "engine/platform/AdNetwork.h"
#include "src/core/ads/MainThreadHandoff.h"

#include <functional>
#include <memory>
#include <string>

namespace MorvaGames::IAA::Admob {

// Rewarded ads, loaded on request. A loaded ad raises OnHaveReward(true); showing one raises
// OnHaveReward(false) first. A shown ad is followed by the next load when it closes; a failed
// load or show is not retried. Main thread only; the SDK's answers are handed over to it.
class RewardAdsController {
public:
    static constexpr const char* DefaultAdUnitId = "velk21-rewarded-main";
    static constexpr const char* Keyword = "rewarded";

    explicit RewardAdsController(std::string adUnitId = DefaultAdUnitId);
    RewardAdsController(const RewardAdsController&) = delete;
    RewardAdsController& operator=(const RewardAdsController&) = delete;
    ~RewardAdsController();

    // True when a rewarded ad has finished loading, false just before one is shown.
    // Subscribers add and remove themselves.
    Eng::Event<bool> OnHaveReward;

    // Whether a rewarded ad has ever been requested (set at the first load, whatever its outcome).
    bool IsInitialized() const { return _isInitialized; }

    void LoadRewardedAd();
    // A loaded ad that the SDK can show.
    bool IsCanShowAd() const;
    // Shows the loaded ad; `callback` runs once the player has earned the reward. Without a
    // showable ad nothing happens and nothing is reported.
    void ShowRewardedAd(std::function<void()> callback);

    const std::string& AdUnitId() const { return _adUnitId; }
    const std::shared_ptr<Eng::Ads::RewardedAd>& RewardedAd() const { return rewardedAd; }
    std::weak_ptr<void> CallbackToken() const { return _lifetime.Token(); }

private:
    void OnLoaded(std::shared_ptr<Eng::Ads::RewardedAd> ad, bool failed, const std::string& message);

    std::string _adUnitId;
    std::shared_ptr<Eng::Ads::RewardedAd> rewardedAd;
    bool _isInitialized = false;
    CallbackLifetime _lifetime;
};

} // namespace MorvaGames::IAA::Admob
