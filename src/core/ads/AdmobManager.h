#pragma once

namespace MorvaGames::IAA::Admob {

class InterstitialAdsController;
class RewardAdsController;

// Start-up order of the ads: the consent update first; when it reports ready, the ad SDK; when
// the SDK has started, the interstitial controller's Init. Nothing waits for any of it.
class AdmobManager {
public:
    // The controllers are the run's; answers that arrive after the interstitial controller has
    // gone are dropped. The rewarded controller is not touched (it loads on demand).
    void Initialize(InterstitialAdsController& interstitialAdsController, RewardAdsController& rewardAdsController);
};

} // namespace MorvaGames::IAA::Admob
