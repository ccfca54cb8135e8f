#include "engine/platform/AdNetwork.h"

#include "engine/log/Log.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Consent.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <queue>
#include <thread>

namespace Eng {

// ---- Settings -------------------------------------------------------------------------------

namespace {

void Warn(std::vector<std::string>* warnings, std::string text) {
    if (warnings) warnings->push_back(std::move(text));
}

void ReadBool(const Json& obj, const char* name, const std::string& path, bool& out, std::vector<std::string>* w) {
    auto it = obj.find(name);
    if (it == obj.end()) return;
    if (!it->is_boolean()) {
        Warn(w, fmt::format("'{}{}' must be true or false, not {}", path, name, JsonTypeName(*it)));
        return;
    }
    out = it->get<bool>();
}

void ReadDelay(const Json& obj, const char* name, const std::string& path, int& out, std::vector<std::string>* w) {
    auto it = obj.find(name);
    if (it == obj.end()) return;
    if (!it->is_number()) {
        Warn(w, fmt::format("'{}{}' must be a number of milliseconds, not {}", path, name, JsonTypeName(*it)));
        return;
    }
    const double v = it->get<double>();
    if (!(v >= 0) || v > AdSdkSettings::kMaxDelayMs) {
        Warn(w, fmt::format("'{}{}' must be between 0 and {} ms; {} is clamped", path, name,
                            AdSdkSettings::kMaxDelayMs, v));
    }
    out = static_cast<int>(std::clamp(std::isnan(v) ? 0.0 : v, 0.0, static_cast<double>(AdSdkSettings::kMaxDelayMs)));
}

const Json* ReadObject(const Json& obj, const char* name, const std::string& path, std::vector<std::string>* w) {
    auto it = obj.find(name);
    if (it == obj.end()) return nullptr;
    if (!it->is_object()) {
        Warn(w, fmt::format("'{}{}' must be an object, not {}", path, name, JsonTypeName(*it)));
        return nullptr;
    }
    return &*it;
}

void ReadFormat(const Json& ads, const char* name, AdSdkSettings::Format& f, std::vector<std::string>* w) {
    if (const Json* o = ReadObject(ads, name, "ads.", w)) {
        const std::string path = std::string("ads.") + name + ".";
        ReadBool(*o, "loadFails", path, f.loadFails, w);
        ReadBool(*o, "showFails", path, f.showFails, w);
    }
}

} // namespace

AdSdkSettings AdSdkSettings::Parse(std::string_view text, std::vector<std::string>* w) {
    AdSdkSettings s;
    std::string error;
    std::optional<Json> doc = ParseJson(text, &error);
    if (!doc) {
        Warn(w, "not valid JSON (" + error + "); the defaults are used");
        return s;
    }
    if (!doc->is_object()) {
        Warn(w, std::string("must be a JSON object, not ") + JsonTypeName(*doc) + "; the defaults are used");
        return s;
    }
    if (const Json* c = ReadObject(*doc, "consent", "", w)) {
        ReadBool(*c, "required", "consent.", s.consent.required, w);
        ReadBool(*c, "updateFails", "consent.", s.consent.updateFails, w);
        ReadBool(*c, "formFails", "consent.", s.consent.formFails, w);
        ReadBool(*c, "privacyFormFails", "consent.", s.consent.privacyFormFails, w);
        ReadDelay(*c, "delayMs", "consent.", s.consent.delayMs, w);
        auto it = c->find("formAnswer");
        if (it != c->end()) {
            if (it->is_string() && it->get<std::string>() == "accept") s.consent.accept = true;
            else if (it->is_string() && it->get<std::string>() == "decline") s.consent.accept = false;
            else Warn(w, "'consent.formAnswer' must be \"accept\" or \"decline\"");
        }
    }
    if (const Json* a = ReadObject(*doc, "ads", "", w)) {
        ReadDelay(*a, "initDelayMs", "ads.", s.initDelayMs, w);
        ReadDelay(*a, "loadDelayMs", "ads.", s.loadDelayMs, w);
        ReadDelay(*a, "showDelayMs", "ads.", s.showDelayMs, w);
        ReadFormat(*a, "interstitial", s.interstitial, w);
        ReadFormat(*a, "rewarded", s.rewarded, w);
        if (const Json* r = ReadObject(*a, "rewarded", "ads.", nullptr)) ReadBool(*r, "earnReward", "ads.rewarded.", s.earnReward, w);
        ReadBool(*a, "clicks", "ads.", s.clicks, w);
    }
    return s;
}

namespace Ads {
namespace {

struct StandInState {
    std::mutex mutex;
    std::optional<AdSdkSettings> override;
    std::deque<AdSdkStandIn::LoadRecord> requests;
    int interstitialShows = 0;
    int rewardedShows = 0;
    std::string lastWarnedText; // a broken settings file is reported once per content
};

StandInState& State() {
    static StandInState s;
    return s;
}

std::atomic<bool> s_initialized{false};
constexpr size_t kMaxRecords = 200;

// The SDK's thread: runs scheduled callbacks when due, in due order, then request order. Due
// times are read on the injectable clock (Clock), never the machine's own. An answer with no
// delay has run on this thread before the call that asked returns (unless callbacks are held),
// so it reaches the main thread in the next task pass, the same way on every run.
class Worker {
public:
    ~Worker() {
        {
            std::lock_guard lock(_mutex);
            _stop = true;
            _jobs = {};
        }
        _wake.notify_all();
        if (_thread.joinable()) _thread.join();
    }

    void Schedule(int delayMs, std::function<void()> fn) {
        const int64_t due = Now() + static_cast<int64_t>(std::max(0, delayMs)) * TimeSpan::TicksPerMillisecond;
        uint64_t seq = 0;
        {
            std::lock_guard lock(_mutex);
            if (_stop) return;
            if (!_thread.joinable()) {
                _thread = std::thread([this] { Run(); });
                _threadId = _thread.get_id();
            }
            seq = _nextSeq++;
            _jobs.push(Job{due, seq, std::move(fn)});
        }
        _wake.notify_all();
        if (delayMs <= 0 && std::this_thread::get_id() != ThreadId()) WaitForDue();
    }

    void WaitUntilIdle() {
        if (std::this_thread::get_id() == ThreadId()) return;
        std::unique_lock lock(_mutex);
        while (!((_jobs.empty() || _held) && !_running)) _idle.wait_for(lock, kPoll);
    }

    void Hold(bool hold) {
        {
            std::lock_guard lock(_mutex);
            _held = hold;
        }
        _wake.notify_all();
        _idle.notify_all();
    }

    size_t Pending() {
        std::lock_guard lock(_mutex);
        return _jobs.size();
    }

    // Drops queued jobs and waits for a running one to finish.
    void Clear() {
        std::unique_lock lock(_mutex);
        _jobs = {};
        if (std::this_thread::get_id() == _threadId) return;
        _idle.wait(lock, [this] { return !_running; });
    }

    std::thread::id ThreadId() {
        std::lock_guard lock(_mutex);
        return _threadId;
    }

private:
    // The injectable clock cannot wake the thread when it moves, so a future job is looked at
    // again after this long.
    static constexpr std::chrono::milliseconds kPoll{2};

    struct Job {
        int64_t due; // ticks of Clock::UtcNow()
        uint64_t seq;
        std::function<void()> fn;
    };
    struct Later {
        bool operator()(const Job& a, const Job& b) const {
            return a.due != b.due ? a.due > b.due : a.seq > b.seq;
        }
    };

    static int64_t Now() { return Clock::UtcNow().ticks; }

    // Until nothing due now is left to run (or callbacks are held).
    void WaitForDue() {
        std::unique_lock lock(_mutex);
        while (!_stop && !_held && (_running || (!_jobs.empty() && _jobs.top().due <= Now())))
            _idle.wait_for(lock, kPoll);
    }

    void Run() {
        std::unique_lock lock(_mutex);
        while (!_stop) {
            if (_jobs.empty() || _held) {
                _idle.notify_all();
                _wake.wait(lock);
                continue;
            }
            if (Now() < _jobs.top().due) {
                _idle.notify_all();
                _wake.wait_for(lock, kPoll);
                continue;
            }
            Job job = std::move(const_cast<Job&>(_jobs.top()));
            _jobs.pop();
            _running = true;
            lock.unlock();
            try {
                job.fn();
            } catch (...) {
                Log::Exception(std::current_exception(), "Ad SDK callback");
            }
            job.fn = nullptr; // release what the callback held before signalling idle
            lock.lock();
            _running = false;
            _idle.notify_all();
        }
        _idle.notify_all();
    }

    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::priority_queue<Job, std::vector<Job>, Later> _jobs;
    std::thread _thread;
    std::thread::id _threadId;
    uint64_t _nextSeq = 0;
    bool _running = false;
    bool _held = false;
    bool _stop = false;
};

Worker& TheWorker() {
    static Worker w;
    return w;
}

void Record(AdFormat format, const std::string& adUnitId, const AdRequest& request) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.requests.push_back({format, adUnitId, request});
    while (s.requests.size() > kMaxRecords) s.requests.pop_front();
}

template <class AdT>
void LoadAd(AdFormat format, const std::string& adUnitId, const AdRequest& request,
            std::function<void(std::shared_ptr<AdT>, std::optional<LoadAdError>)> callback,
            std::function<std::shared_ptr<AdT>()> make) {
    Record(format, adUnitId, request);
    const AdSdkSettings settings = AdSdkStandIn::CurrentSettings();
    const bool fails = format == AdFormat::Interstitial ? settings.interstitial.loadFails : settings.rewarded.loadFails;
    AdSdkStandIn::Schedule(settings.loadDelayMs, [callback = std::move(callback), make = std::move(make), fails,
                                                  adUnitId] {
        if (!callback) return;
        if (adUnitId.empty()) {
            callback(nullptr, LoadAdError{1, "Invalid request: the ad unit id is empty"});
        } else if (fails) {
            callback(nullptr, LoadAdError{3, "No fill"});
        } else {
            callback(make(), std::nullopt);
        }
    });
}

} // namespace
} // namespace Ads

AdSdkSettings AdSdkSettings::Load() {
    {
        auto& s = Ads::State();
        std::lock_guard lock(s.mutex);
        if (s.override) return *s.override;
    }
    FileReadResult r = Files::ReadAllBytes(std::filesystem::path(kFileName));
    if (!r.ok) {
        if (!r.missing) Log::Warning(std::string("Ad SDK: cannot read ") + kFileName + " (" + r.error + "); the defaults are used");
        return {};
    }
    std::string text(reinterpret_cast<const char*>(r.bytes.data()), r.bytes.size());
    std::vector<std::string> warnings;
    AdSdkSettings settings = Parse(text, &warnings);
    if (!warnings.empty()) {
        bool report = false;
        {
            auto& s = Ads::State();
            std::lock_guard lock(s.mutex);
            if (s.lastWarnedText != text) {
                s.lastWarnedText = text;
                report = true;
            }
        }
        if (report)
            for (const auto& w : warnings) Log::Warning(std::string("Ad SDK: ") + kFileName + ": " + w);
    }
    return settings;
}

namespace Ads {

// ---- MobileAds ------------------------------------------------------------------------------

void MobileAds::Initialize(std::function<void(InitializationStatus)> onComplete) {
    const AdSdkSettings settings = AdSdkStandIn::CurrentSettings();
    AdSdkStandIn::Schedule(settings.initDelayMs, [onComplete = std::move(onComplete)] {
        s_initialized = true;
        if (onComplete) onComplete(InitializationStatus{true, "Ready (local stand-in)"});
    });
}

bool MobileAds::IsInitialized() { return s_initialized.load(); }

// ---- FullScreenAd ---------------------------------------------------------------------------

bool FullScreenAd::CanShowAd() const {
    std::lock_guard lock(_mutex);
    return !_shown && !_destroyed;
}

void FullScreenAd::Destroy() {
    std::lock_guard lock(_mutex);
    _destroyed = true;
}

bool FullScreenAd::IsDestroyed() const {
    std::lock_guard lock(_mutex);
    return _destroyed;
}

void FullScreenAd::ShowInternal(std::function<void(Reward)> onReward) {
    std::shared_ptr<FullScreenAd> self = shared_from_this();
    std::string refusal;
    {
        std::lock_guard lock(_mutex);
        if (_destroyed) refusal = "The ad has been destroyed";
        else if (_shown) refusal = "The ad has already been shown";
        else _shown = true;
    }
    auto raiseIfLive = [self](auto&& raise) {
        if (!self->IsDestroyed()) raise();
    };
    if (!refusal.empty()) {
        AdSdkStandIn::Schedule(0, [self, raiseIfLive, refusal] {
            raiseIfLive([&] { self->OnAdFullScreenContentFailed.Invoke(AdError{2, refusal}); });
        });
        return;
    }
    const AdSdkSettings settings = AdSdkStandIn::CurrentSettings();
    const bool rewarded = _format == AdFormat::Rewarded;
    const bool fails = rewarded ? settings.rewarded.showFails : settings.interstitial.showFails;
    if (fails) {
        AdSdkStandIn::Schedule(0, [self, raiseIfLive] {
            raiseIfLive([&] { self->OnAdFullScreenContentFailed.Invoke(AdError{3, "The ad failed to show"}); });
        });
        return;
    }
    {
        auto& s = State();
        std::lock_guard lock(s.mutex);
        ++(rewarded ? s.rewardedShows : s.interstitialShows);
    }
    const bool clicks = settings.clicks;
    AdSdkStandIn::Schedule(0, [self, raiseIfLive, clicks] {
        raiseIfLive([&] { self->OnAdFullScreenContentOpened.Invoke(); });
        raiseIfLive([&] { self->OnAdImpressionRecorded.Invoke(); });
        raiseIfLive([&] { self->OnAdPaid.Invoke(AdValue{AdValue::Precision::Estimated, 1000, "USD"}); });
        if (clicks) raiseIfLive([&] { self->OnAdClicked.Invoke(); });
    });
    const bool earn = rewarded && settings.earnReward && onReward;
    AdSdkStandIn::Schedule(settings.showDelayMs, [self, raiseIfLive, earn, onReward = std::move(onReward)] {
        if (earn) raiseIfLive([&] { onReward(Reward{}); });
        raiseIfLive([&] { self->OnAdFullScreenContentClosed.Invoke(); });
    });
}

// ---- Formats --------------------------------------------------------------------------------

void InterstitialAd::Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback) {
    LoadAd<InterstitialAd>(AdFormat::Interstitial, adUnitId, request, std::move(callback),
                           [adUnitId] { return std::make_shared<InterstitialAd>(Token{}, adUnitId); });
}

void InterstitialAd::Show() { ShowInternal(nullptr); }

void RewardedAd::Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback) {
    LoadAd<RewardedAd>(AdFormat::Rewarded, adUnitId, request, std::move(callback),
                       [adUnitId] { return std::make_shared<RewardedAd>(Token{}, adUnitId); });
}

void RewardedAd::Show(std::function<void(Reward)> onUserEarnedReward) { ShowInternal(std::move(onUserEarnedReward)); }

// ---- AdSdkStandIn ---------------------------------------------------------------------------

std::vector<AdSdkStandIn::LoadRecord> AdSdkStandIn::Requests() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return {s.requests.begin(), s.requests.end()};
}

std::optional<AdSdkStandIn::LoadRecord> AdSdkStandIn::LastRequest() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.requests.empty()) return std::nullopt;
    return s.requests.back();
}

int AdSdkStandIn::ShowCount(AdFormat format) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return format == AdFormat::Rewarded ? s.rewardedShows : s.interstitialShows;
}

void AdSdkStandIn::SetSettingsOverride(std::optional<AdSdkSettings> settings) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.override = std::move(settings);
}

AdSdkSettings AdSdkStandIn::CurrentSettings() { return AdSdkSettings::Load(); }

void AdSdkStandIn::WaitUntilIdle() { TheWorker().WaitUntilIdle(); }

std::thread::id AdSdkStandIn::WorkerThreadId() { return TheWorker().ThreadId(); }

void AdSdkStandIn::HoldCallbacks(bool hold) { TheWorker().Hold(hold); }

size_t AdSdkStandIn::PendingCallbacks() { return TheWorker().Pending(); }

void AdSdkStandIn::Reset() {
    TheWorker().Hold(false);
    TheWorker().Clear();
    {
        auto& s = State();
        std::lock_guard lock(s.mutex);
        s.override.reset();
        s.requests.clear();
        s.interstitialShows = 0;
        s.rewardedShows = 0;
        s.lastWarnedText.clear();
    }
    s_initialized = false;
    Consent::detail::ResetStandIn();
}

void AdSdkStandIn::Schedule(int delayMs, std::function<void()> fn) { TheWorker().Schedule(delayMs, std::move(fn)); }

} // namespace Ads
} // namespace Eng
