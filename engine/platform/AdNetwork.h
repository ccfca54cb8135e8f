#pragma once
// Stand-in for the ad network's SDK: start-up, interstitial and rewarded ads. No network
// traffic: ads "load" and "show" locally, as the settings file "ads_settings.json" in the
// persistent data directory says (see AdSdkSettings). Like the real SDK, every callback and
// event arrives on the SDK's own worker thread, never inside the call that caused it; game code
// hands them to the main thread itself.
#include "engine/core/Delegate.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace Eng {

// Behaviour of the ad and consent stand-ins. Read from "ads_settings.json" at each SDK call;
// a missing file gives these defaults, and a malformed file or member is reported with a
// warning and left at its default.
//
//   {
//     "consent": { "required": false, "updateFails": false, "formAnswer": "accept",
//                  "formFails": false, "privacyFormFails": false, "delayMs": 0 },
//     "ads": { "initDelayMs": 0, "loadDelayMs": 0, "showDelayMs": 0,
//              "interstitial": { "loadFails": false, "showFails": false },
//              "rewarded": { "loadFails": false, "showFails": false, "earnReward": true },
//              "clicks": false }
//   }
//
// formAnswer: "accept" (consent obtained) or "decline" (consent stays required). Delays are
// milliseconds, clamped to 0..60000.
struct AdSdkSettings {
    struct Consent {
        bool required = false;         // the player's region needs a consent decision
        bool updateFails = false;      // the consent-information update reports an error
        bool accept = true;            // the consent form's answer
        bool formFails = false;        // the consent form reports an error
        bool privacyFormFails = false; // the privacy-options form reports an error
        int delayMs = 0;
    };
    struct Format {
        bool loadFails = false;
        bool showFails = false;
    };
    Consent consent;
    int initDelayMs = 0;
    int loadDelayMs = 0;
    int showDelayMs = 0; // from Show() to the reward and the close
    Format interstitial;
    Format rewarded;
    bool earnReward = true; // a shown rewarded ad is watched to the end
    bool clicks = false;    // a shown ad is clicked once

    static constexpr const char* kFileName = "ads_settings.json";
    static constexpr int kMaxDelayMs = 60000;
    // Parses the settings text; problems are appended to `warnings`.
    static AdSdkSettings Parse(std::string_view json, std::vector<std::string>* warnings = nullptr);
    // Reads the file from the data directory (defaults when it is absent; warnings logged).
    static AdSdkSettings Load();
};

namespace Ads {

// An event raised on the SDK's thread; handlers may be added and removed from any thread.
template <class... A>
class SdkEvent {
public:
    using Handler = Delegate<void(A...)>;
    void AddListener(Handler h) {
        std::lock_guard lock(_mutex);
        if (h) _handlers.push_back(std::move(h));
    }
    void RemoveListener(const Handler& h) {
        std::lock_guard lock(_mutex);
        for (auto it = _handlers.rbegin(); it != _handlers.rend(); ++it) {
            if (*it == h) {
                _handlers.erase(std::next(it).base());
                return;
            }
        }
    }
    SdkEvent& operator+=(Handler h) {
        AddListener(std::move(h));
        return *this;
    }
    SdkEvent& operator-=(const Handler& h) {
        RemoveListener(h);
        return *this;
    }
    size_t count() const {
        std::lock_guard lock(_mutex);
        return _handlers.size();
    }
    // Calls a snapshot of the handlers outside the lock.
    void Invoke(A... args) const {
        std::vector<Handler> snapshot;
        {
            std::lock_guard lock(_mutex);
            snapshot = _handlers;
        }
        for (auto& h : snapshot) h(args...);
    }

private:
    mutable std::mutex _mutex;
    std::vector<Handler> _handlers;
};

struct InitializationStatus {
    bool initialized = true;
    std::string description;
};

struct AdRequest {
    std::set<std::string> Keywords;
    std::map<std::string, std::string> Extras; // "npa" = "1" asks for non-personalised ads
};

struct LoadAdError {
    int code = 0;
    std::string message;
};

struct AdError {
    int code = 0;
    std::string message;
};

struct AdValue {
    enum class Precision { Unknown = 0, Estimated = 1, PublisherProvided = 2, Precise = 3 };
    Precision precision = Precision::Estimated;
    int64_t valueMicros = 0;
    std::string currencyCode = "USD";
};

struct Reward {
    std::string Type = "reward";
    double Amount = 1;
};

class MobileAds {
public:
    // Starts the SDK; `onComplete` runs on the SDK thread once it is ready.
    static void Initialize(std::function<void(InitializationStatus)> onComplete);
    static bool IsInitialized();
};

enum class AdFormat { Interstitial, Rewarded };

// Shared by both formats: state, showing and the full-screen events.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
public:
    virtual ~FullScreenAd() = default;
    FullScreenAd(const FullScreenAd&) = delete;
    FullScreenAd& operator=(const FullScreenAd&) = delete;

    const std::string& GetAdUnitID() const { return _adUnitId; }
    AdFormat Format() const { return _format; }
    // True while the ad is loaded, not destroyed and not shown yet (an ad shows once).
    bool CanShowAd() const;
    // Frees the ad: nothing more is raised, and it cannot be shown.
    void Destroy();
    bool IsDestroyed() const;

    SdkEvent<AdValue> OnAdPaid;
    SdkEvent<> OnAdImpressionRecorded;
    SdkEvent<> OnAdClicked;
    SdkEvent<> OnAdFullScreenContentOpened;
    SdkEvent<> OnAdFullScreenContentClosed;
    SdkEvent<AdError> OnAdFullScreenContentFailed;

protected:
    FullScreenAd(AdFormat format, std::string adUnitId) : _format(format), _adUnitId(std::move(adUnitId)) {}
    void ShowInternal(std::function<void(Reward)> onReward);

private:
    AdFormat _format;
    std::string _adUnitId;
    mutable std::mutex _mutex;
    bool _shown = false;
    bool _destroyed = false;
};

class InterstitialAd final : public FullScreenAd {
public:
    using LoadCallback = std::function<void(std::shared_ptr<InterstitialAd> ad, std::optional<LoadAdError> error)>;
    // Loads an interstitial; `callback` gets the ad, or an error and no ad, on the SDK thread.
    static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback);
    // Shows it full screen. An ad that cannot be shown raises OnAdFullScreenContentFailed.
    void Show();

    // Ads are made by Load only.
    struct Token {
    private:
        Token() = default;
        friend class InterstitialAd;
    };
    InterstitialAd(Token, std::string adUnitId) : FullScreenAd(AdFormat::Interstitial, std::move(adUnitId)) {}
};

class RewardedAd final : public FullScreenAd {
public:
    using LoadCallback = std::function<void(std::shared_ptr<RewardedAd> ad, std::optional<LoadAdError> error)>;
    static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback);
    // Shows it; `onUserEarnedReward` runs (on the SDK thread) when the player has watched it,
    // before OnAdFullScreenContentClosed.
    void Show(std::function<void(Reward)> onUserEarnedReward);

    struct Token {
    private:
        Token() = default;
        friend class RewardedAd;
    };
    RewardedAd(Token, std::string adUnitId) : FullScreenAd(AdFormat::Rewarded, std::move(adUnitId)) {}
};

// Test and diagnostics access to the stand-in.
class AdSdkStandIn {
public:
    struct LoadRecord {
        AdFormat format = AdFormat::Interstitial;
        std::string adUnitId;
        AdRequest request;
    };
    // Every ad request made so far, oldest first, and the last one.
    static std::vector<LoadRecord> Requests();
    static std::optional<LoadRecord> LastRequest();
    static int ShowCount(AdFormat format);

    // Settings used instead of the file while set (nullopt goes back to the file).
    static void SetSettingsOverride(std::optional<AdSdkSettings> settings);
    static AdSdkSettings CurrentSettings();

    // Blocks until every callback scheduled so far (and those they schedule) has run; while
    // callbacks are held, only until the one running (if any) has finished.
    static void WaitUntilIdle();
    // While held, scheduled callbacks wait (on the SDK thread) instead of running; releasing
    // runs them in order. Lets a test look at the state between a call and its callback.
    static void HoldCallbacks(bool hold);
    static size_t PendingCallbacks();
    static std::thread::id WorkerThreadId();
    // Drops pending callbacks, forgets requests, start-up and consent (tests).
    static void Reset();

    // Internal: runs `fn` on the SDK thread after `delayMs`.
    static void Schedule(int delayMs, std::function<void()> fn);
};

} // namespace Ads
} // namespace Eng
