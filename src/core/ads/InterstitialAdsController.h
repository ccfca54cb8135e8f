#pragma once
#include "engine/platform/AdNetwork.h"
#include "engine/platform/DateTime.h"
#include "src/core/ads/IExemptionIAA.h"
#include "src/core/ads/MainThreadHandoff.h"

#include <memory>
#include <string>

namespace MorvaGames::IAA::Admob {

// Interstitial ads: at most one every 60 seconds, none at all while the exemption provider says
// so. A shown ad is followed by the next load when it closes or fails to show; a failed load is
// not retried. Main thread only; the SDK's answers are handed over to it.
class InterstitialAdsController {
public:
    static constexpr int Interval = 60; // seconds between two interstitials
    static constexpr const char* DefaultAdUnitId = "velk21-interstitial-main";
    static constexpr const char* Keyword = "interstitial";

    explicit InterstitialAdsController(std::string adUnitId = DefaultAdUnitId);
    InterstitialAdsController(const InterstitialAdsController&) = delete;
    InterstitialAdsController& operator=(const InterstitialAdsController&) = delete;
    ~InterstitialAdsController();

    // The exemption provider; empty never exempts. It must outlive this controller.
    IExemptionIAA* Exemption = nullptr;

    // Starts the first interval and loads the first ad (unless exempt).
    void Init();
    // Destroys the current ad and requests a new one (unless exempt).
    void LoadInterstitialAd();
    // Shows the loaded ad when not exempt, the interval has passed and the ad can be shown;
    // then the next interval starts.
    void ShowAd();

    const std::string& AdUnitId() const { return _adUnitId; }
    // The loaded ad, or nullptr.
    const std::shared_ptr<Eng::Ads::InterstitialAd>& InterstitialAd() const { return interstitialAd; }
    // UTC time before which no interstitial is shown.
    Eng::DateTime NextShowTime() const { return _dateTime; }
    // Expires with this controller (answers for it are dropped then).
    std::weak_ptr<void> CallbackToken() const { return _lifetime.Token(); }

private:
    bool IsExempt() const { return Exemption && Exemption->IsExempted(); }
    void OnLoaded(std::shared_ptr<Eng::Ads::InterstitialAd> ad, bool failed, const std::string& message);

    std::string _adUnitId;
    std::shared_ptr<Eng::Ads::InterstitialAd> interstitialAd;
    Eng::DateTime _dateTime{0, Eng::DateTime::Kind::Utc};
    CallbackLifetime _lifetime;
};

} // namespace MorvaGames::IAA::Admob
