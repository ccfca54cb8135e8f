/*
 * Brings up the ad SDK once consent is settled, then loads, shows and replaces interstitial and
 * rewarded ads. Control starts in Initialize: the consent answer leads to the SDK start, which
 * leads to the interstitial Init, while rewarded ads wait for a LoadRewardedAd call. In both
 * controllers a load answer goes to OnLoaded, which stores the ad and ties its close event to the
 * next load, so the cycle runs on until a load fails. Answers for a controller pass through
 * OnMainThread with its token, which is why the lambdas may capture a raw pointer.
 */
#include "src/core/ads/AdRequestBuilder.h"
#include "src/core/ads/AdmobManager.h"
#include "src/core/ads/ButtonPrivacyPolicy.h"
#include "src/core/ads/InterstitialAdsController.h"
#include "src/core/ads/PrivacyConsentManager.h"
#include "src/core/ads/RewardAdsController.h"

#include "engine/log/Log.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Consent.h"

#include <optional>
#include <utility>

namespace MorvaGames::IAA::Admob {

using Eng::Ads::AdError;
using Eng::Ads::LoadAdError;

// ---- Requests -------------------------------------------------------------------------------

Eng::Ads::AdRequest BuildAdRequest(const std::string& keyword) {
    Eng::Ads::AdRequest request;
    request.Keywords.insert(keyword);
    const auto status = Eng::Consent::ConsentInformation::GetConsentStatus();
    // Unknown is handled like Required, so a request made before the status is settled also
    // carries the key; with Obtained or NotRequired, Extras stays empty.
    if (status == Eng::Consent::ConsentStatus::Required || status == Eng::Consent::ConsentStatus::Unknown)
        request.Extras.insert_or_assign(std::string("npa"), std::string("1"));
    return request;
}

// ---- AdmobManager ---------------------------------------------------------------------------

void AdmobManager::Initialize(InterstitialAdsController& interstitialAdsController, RewardAdsController&) {
    // Taken now because the consent answer comes later, when the controller may be gone; the raw
    // pointer below is used only after this token has been checked.
    std::weak_ptr<void> token = interstitialAdsController.CallbackToken();
    InterstitialAdsController* interstitial = &interstitialAdsController;
    PrivacyConsentManager::InitializeOrUpdate([token, interstitial](bool ready) {
        if (!ready) {
            Eng::Log::Info("Ads: consent is not ready; no ads in this run");
            return;
        }
        // The consent handler is not bound to the controller's lifetime, so the token is tested
        // here; OnMainThread tests it again when the SDK start is reported.
        if (token.expired()) return;
        Eng::Ads::MobileAds::Initialize(OnMainThread<Eng::Ads::InitializationStatus>(
            token, [interstitial](const Eng::Ads::InitializationStatus&) {
                Eng::Log::Info("Ads: the ad SDK has started");
                interstitial->Init();
            }));
    });
}

// ---- InterstitialAdsController --------------------------------------------------------------

InterstitialAdsController::InterstitialAdsController(std::string adUnitId) : _adUnitId(std::move(adUnitId)) {}

InterstitialAdsController::~InterstitialAdsController() {
    if (interstitialAd) interstitialAd->Destroy();
}

void InterstitialAdsController::Init() {
    if (IsExempt()) return;
    // The first interval runs from here: with Init at 12:00:00, ShowAd shows nothing before
    // 12:01:00, even if the ad has loaded sooner.
    _dateTime = Eng::Clock::UtcNow() + Eng::TimeSpan::FromSeconds(Interval);
    LoadInterstitialAd();
}

void InterstitialAdsController::LoadInterstitialAd() {
    if (IsExempt()) return;
    // The old ad is released before the request goes out, so ShowAd has nothing to show until the
    // new one arrives.
    if (interstitialAd) {
        interstitialAd->Destroy();
        interstitialAd.reset();
    }
    Eng::Ads::InterstitialAd::Load(
        _adUnitId, BuildAdRequest(Keyword),
        OnMainThread<std::shared_ptr<Eng::Ads::InterstitialAd>, std::optional<LoadAdError>>(
            CallbackToken(), [this](std::shared_ptr<Eng::Ads::InterstitialAd> ad, std::optional<LoadAdError> error) {
                // A null ad without an error also counts as failed, which lets OnLoaded
                // dereference the ad after its failure check.
                const bool failed = error.has_value() || !ad;
                OnLoaded(std::move(ad), failed, error ? error->message : std::string());
            }));
}

void InterstitialAdsController::OnLoaded(std::shared_ptr<Eng::Ads::InterstitialAd> ad, bool failed,
                                         const std::string& message) {
    if (failed) {
        Eng::Log::Info("Ads: an interstitial failed to load (" + message + ")");
        return;
    }
    // Two loads can overlap, because nothing marks one as running. The later answer wins, and the
    // ad stored by the earlier one is destroyed.
    if (interstitialAd && interstitialAd != ad) interstitialAd->Destroy();
    interstitialAd = ad;
    ad->OnAdFullScreenContentClosed += OnMainThread<>(CallbackToken(), [this] { LoadInterstitialAd(); });
    ad->OnAdFullScreenContentFailed +=
        OnMainThread<AdError>(CallbackToken(), [this](const AdError&) { LoadInterstitialAd(); });
}

void InterstitialAdsController::ShowAd() {
    if (IsExempt()) return;
    const Eng::DateTime now = Eng::Clock::UtcNow();
    if (_dateTime > now) return;
    if (!interstitialAd || !interstitialAd->CanShowAd()) return;
    // The interval is counted from the show, not from the close, and it is used up even when the
    // SDK then reports that the show failed.
    _dateTime = now + Eng::TimeSpan::FromSeconds(Interval);
    interstitialAd->Show();
}

// ---- RewardAdsController --------------------------------------------------------------------

RewardAdsController::RewardAdsController(std::string adUnitId) : _adUnitId(std::move(adUnitId)) {}

RewardAdsController::~RewardAdsController() {
    if (rewardedAd) rewardedAd->Destroy();
}

void RewardAdsController::LoadRewardedAd() {
    _isInitialized = true;
    if (rewardedAd) {
        rewardedAd->Destroy();
        rewardedAd.reset();
    }
    Eng::Ads::RewardedAd::Load(
        _adUnitId, BuildAdRequest(Keyword),
        OnMainThread<std::shared_ptr<Eng::Ads::RewardedAd>, std::optional<LoadAdError>>(
            CallbackToken(), [this](std::shared_ptr<Eng::Ads::RewardedAd> ad, std::optional<LoadAdError> error) {
                const bool failed = error.has_value() || !ad;
                OnLoaded(std::move(ad), failed, error ? error->message : std::string());
            }));
}

void RewardAdsController::OnLoaded(std::shared_ptr<Eng::Ads::RewardedAd> ad, bool failed, const std::string& message) {
    if (failed) {
        Eng::Log::Info("Ads: a rewarded ad failed to load (" + message + ")");
        return;
    }
    if (rewardedAd && rewardedAd != ad) rewardedAd->Destroy();
    rewardedAd = ad;
    // A failure to show changes nothing: only a close leads to the next load.
    ad->OnAdFullScreenContentClosed += OnMainThread<>(CallbackToken(), [this] { LoadRewardedAd(); });
    // Raised last, so that a handler that calls ShowRewardedAd at once finds the ad stored and its
    // close event connected.
    if (!OnHaveReward.empty()) OnHaveReward.Invoke(true);
}

bool RewardAdsController::IsCanShowAd() const { return rewardedAd && rewardedAd->CanShowAd(); }

void RewardAdsController::ShowRewardedAd(std::function<void()> callback) {
    if (!IsCanShowAd()) return;
    // Held here: a handler of OnHaveReward may start a reload, which clears rewardedAd.
    const std::shared_ptr<Eng::Ads::RewardedAd> ad = rewardedAd;
    if (!OnHaveReward.empty()) OnHaveReward.Invoke(false);
    // The reward is reported in a later main-thread pass; if the controller is destroyed before
    // then, the callback is dropped.
    ad->Show(OnMainThread<Eng::Ads::Reward>(CallbackToken(), [callback = std::move(callback)](const Eng::Ads::Reward&) {
        if (callback) callback();
    }));
}

// ---- ButtonPrivacyPolicy --------------------------------------------------------------------

void ButtonPrivacyPolicy::Awake() {
    Eng::Button* button = btnPrivacyPolicy.get();
    if (!button) {
        Eng::Log::Warning("ButtonPrivacyPolicy on '" + gameObject().name() + "': no button is set");
        return;
    }
    // Read once, on waking; a button hidden here gets no click handler either.
    if (!PrivacyConsentManager::ShouldShowPrivacyButton()) {
        button->gameObject().SetActive(false);
        return;
    }
    button->onClick += Eng::Event<>::Handler::Bind(this, &ButtonPrivacyPolicy::OnClickPrivacyPolicy);
}

void ButtonPrivacyPolicy::OnClickPrivacyPolicy() {
    PrivacyConsentManager::ShowPrivacyForm([](bool ok) {
        if (ok) PrivacyConsentManager::CurrentStatus = Eng::Consent::ConsentStatus::Obtained;
    });
}

} // namespace MorvaGames::IAA::Admob
