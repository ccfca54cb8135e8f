// The ad network and consent stand-ins: behaviour from the settings file, callbacks on the SDK's
// own thread, and the requests they were given.
#include "engine/tasks/MainThread.h"
#include "engine/platform/AdNetwork.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Consent.h"
#include "engine/platform/Files.h"
#include "tests/support/EngineFixture.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace Eng;
using namespace Eng::Ads;
using namespace Eng::Consent;
using TestSupport::LogCapture;

namespace {

class AdSdk : public ::testing::Test {
protected:
    void SetUp() override {
        _data = TestSupport::MakeTempFolder("eng-ads-");
        Files::SetPersistentDataPath(_data);
        AdSdkStandIn::Reset();
    }
    // Waits first, while the folder and any clock the test installed are still in place, so work
    // in progress finishes under the settings it started with. The folder is deleted last, once
    // the data path no longer points to it.
    void TearDown() override {
        AdSdkStandIn::WaitUntilIdle();
        Clock::ResetProvider();
        AdSdkStandIn::Reset();
        Files::SetPersistentDataPath({});
        fs::remove_all(_data);
    }
    // Empty text stands for "no settings file": removing a file that isn't there just returns
    // false, so this also works in a new folder. Other text replaces the whole file, and the
    // temporary stream closes at the end of its statement, so the contents are on disk before the
    // caller goes on.
    void WriteSettings(const std::string& text) {
        if (text.empty()) {
            fs::remove(_data / AdSdkSettings::kFileName);
            return;
        }
        std::ofstream(_data / AdSdkSettings::kFileName, std::ios::binary) << text;
    }

    fs::path _data;
};

// What one run of the consent update, the form, one load of each format and one rewarded show
// gave. Every step waits for the stand-in's callbacks.
struct Outcome {
    // The case table fills this struct by position, and several neighbouring fields are bools.
    // Reordering them would still compile but silently change what the rows expect.
    bool updateError = false;
    ConsentStatus afterUpdate = ConsentStatus::Unknown;
    bool formError = false;
    ConsentStatus afterForm = ConsentStatus::Unknown;
    bool canRequestAds = false;
    PrivacyOptionsRequirementStatus privacy = PrivacyOptionsRequirementStatus::Unknown;
    bool interstitialLoaded = false;
    bool rewardedLoaded = false;
    std::vector<std::string> rewardedShow; // events in order
};

// Expects the settings file to be written already. The callbacks capture locals by reference, so
// each wait does two jobs: it makes the result ready to read, and it ensures no callback is left
// to touch those locals after the return. Consent is reset at the start but not at the end, so the
// final status stays readable by the caller.
Outcome RunFlow() {
    Outcome o;
    std::mutex m;
    ConsentInformation::Reset();
    ConsentInformation::Update({}, [&](std::optional<FormError> e) { o.updateError = e.has_value(); });
    AdSdkStandIn::WaitUntilIdle();
    o.afterUpdate = ConsentInformation::GetConsentStatus();
    // Runs even when the update failed. That is how the "update fails" row can check that the form
    // then reports no error and the status stays Unknown.
    ConsentForm::LoadAndShowConsentFormIfRequired([&](std::optional<FormError> e) { o.formError = e.has_value(); });
    AdSdkStandIn::WaitUntilIdle();
    o.afterForm = ConsentInformation::GetConsentStatus();
    o.canRequestAds = ConsentInformation::CanRequestAds();
    o.privacy = ConsentInformation::GetPrivacyOptionsRequirementStatus();

    // Assigned on the SDK's thread and kept here so the ad stays alive through its show. The
    // interstitial is not kept, because only its load result is recorded.
    std::shared_ptr<RewardedAd> rewarded;
    InterstitialAd::Load("inter-unit", {}, [&](std::shared_ptr<InterstitialAd> ad, std::optional<LoadAdError> e) {
        o.interstitialLoaded = ad != nullptr && !e;
    });
    RewardedAd::Load("reward-unit", {}, [&](std::shared_ptr<RewardedAd> ad, std::optional<LoadAdError> e) {
        if (ad && !e) rewarded = ad;
    });
    AdSdkStandIn::WaitUntilIdle();
    o.rewardedLoaded = rewarded != nullptr;
    // After a failed load nothing is shown and the event list stays empty, which is what the
    // "rewarded load fails" row expects.
    if (rewarded) {
        auto note = [&](const char* what) {
            std::lock_guard lock(m);
            o.rewardedShow.push_back(what);
        };
        // Handlers are attached before Show so the first event can't be missed. The reward arrives
        // through Show's own callback but goes into the same list, which makes its place relative
        // to "closed" checkable.
        rewarded->OnAdFullScreenContentOpened += [&] { note("opened"); };
        rewarded->OnAdFullScreenContentClosed += [&] { note("closed"); };
        rewarded->OnAdFullScreenContentFailed += [&](AdError) { note("failed"); };
        rewarded->Show([&](Reward) { note("reward"); });
        AdSdkStandIn::WaitUntilIdle();
    }
    return o;
}

TEST_F(AdSdk, SettingsFileDecidesConsentAndFailures) {
    using CS = ConsentStatus;
    using PR = PrivacyOptionsRequirementStatus;
    // The full sequence of a successful show, with the reward before the close. Rows with another
    // ending spell out their own list, such as "failed" alone when the show never opens.
    const std::vector<std::string> shown{"opened", "reward", "closed"};
    struct Case {
        const char* name;
        std::string settings;
        Outcome expected;
        int warnings;
    };
    // Broken settings fall back to the same outcome as having no file. The malformed row expects
    // one warning for the whole file; the wrong-type row expects two, one for "required" being a
    // string and one for the negative delay.
    const Case cases[] = {
        {"no file", "", {false, CS::NotRequired, false, CS::NotRequired, true, PR::NotRequired, true, true, shown}, 0},
        {"not required", R"({"consent": {"required": false}})",
         {false, CS::NotRequired, false, CS::NotRequired, true, PR::NotRequired, true, true, shown}, 0},
        {"required, accepted", R"({"consent": {"required": true, "formAnswer": "accept"}})",
         {false, CS::Required, false, CS::Obtained, true, PR::Required, true, true, shown}, 0},
        {"required, declined", R"({"consent": {"required": true, "formAnswer": "decline"}})",
         {false, CS::Required, false, CS::Required, false, PR::Required, true, true, shown}, 0},
        {"required, form fails", R"({"consent": {"required": true, "formFails": true}})",
         {false, CS::Required, true, CS::Required, false, PR::Required, true, true, shown}, 0},
        {"update fails", R"({"consent": {"required": true, "updateFails": true}})",
         {true, CS::Unknown, false, CS::Unknown, false, PR::Unknown, true, true, shown}, 0},
        {"interstitial load fails", R"({"ads": {"interstitial": {"loadFails": true}}})",
         {false, CS::NotRequired, false, CS::NotRequired, true, PR::NotRequired, false, true, shown}, 0},
        {"rewarded show fails", R"({"ads": {"rewarded": {"showFails": true}}})",
         {false, CS::NotRequired, false, CS::NotRequired, true, PR::NotRequired, true, true, {"failed"}}, 0},
        {"rewarded closed early", R"({"ads": {"rewarded": {"earnReward": false}}})",
         {false, CS::NotRequired, false, CS::NotRequired, true, PR::NotRequired, true, true, {"opened", "closed"}}, 0},
        {"rewarded load fails", R"({"ads": {"rewarded": {"loadFails": true}}})",
         {false, CS::NotRequired, false, CS::NotRequired, true, PR::NotRequired, true, false, {}}, 0},
        {"malformed file", R"({"consent": {"required": tr)",
         {false, CS::NotRequired, false, CS::NotRequired, true, PR::NotRequired, true, true, shown}, 1},
        {"member of the wrong type", R"({"consent": {"required": "yes"}, "ads": {"loadDelayMs": -5}})",
         {false, CS::NotRequired, false, CS::NotRequired, true, PR::NotRequired, true, true, shown}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdSdkStandIn::Reset();
        WriteSettings(c.settings);
        // Created per row so the count starts at zero, and before the flow so it catches warnings
        // from whichever call reads the file.
        LogCapture log;
        const Outcome o = RunFlow();
        EXPECT_EQ(o.updateError, c.expected.updateError);
        EXPECT_EQ(o.afterUpdate, c.expected.afterUpdate);
        EXPECT_EQ(o.formError, c.expected.formError);
        EXPECT_EQ(o.afterForm, c.expected.afterForm);
        EXPECT_EQ(o.canRequestAds, c.expected.canRequestAds);
        EXPECT_EQ(o.privacy, c.expected.privacy);
        EXPECT_EQ(o.interstitialLoaded, c.expected.interstitialLoaded);
        EXPECT_EQ(o.rewardedLoaded, c.expected.rewardedLoaded);
        EXPECT_EQ(o.rewardedShow, c.expected.rewardedShow);
        EXPECT_EQ(log.Count(LogType::Warning), c.warnings) << "a broken file is reported once, not per call";
    }
}

// Relies on RunFlow leaving the accepted choice in place. The second update must keep Obtained,
// although a first update under the same settings gives Required.
TEST_F(AdSdk, ConsentResetForgetsAnAcceptedChoice) {
    WriteSettings(R"({"consent": {"required": true, "formAnswer": "accept"}})");
    Outcome first = RunFlow();
    ASSERT_EQ(first.afterForm, ConsentStatus::Obtained);
    // Without a reset the next update keeps the choice; with one, the form is needed again.
    ConsentInformation::Update({}, nullptr);
    AdSdkStandIn::WaitUntilIdle();
    EXPECT_EQ(ConsentInformation::GetConsentStatus(), ConsentStatus::Obtained);
    ConsentInformation::Reset();
    // Read without a wait: the reset takes effect at once, unlike an update, whose status arrives
    // with its answer.
    EXPECT_EQ(ConsentInformation::GetConsentStatus(), ConsentStatus::Unknown);
    ConsentInformation::Update({}, nullptr);
    AdSdkStandIn::WaitUntilIdle();
    EXPECT_EQ(ConsentInformation::GetConsentStatus(), ConsentStatus::Required);
}

TEST_F(AdSdk, CallbacksArriveOnTheSdkThreadAndRequestsAreRecorded) {
    WriteSettings(R"({"consent": {"required": true}})");
    const std::thread::id caller = std::this_thread::get_id();
    std::mutex m;
    std::vector<std::pair<std::string, std::thread::id>> calls;
    std::vector<bool> onMainThread;
    // Runs on whichever thread delivers the callback, so both the thread id and the main-thread
    // answer have to be taken here and not by the test afterwards.
    auto note = [&](const std::string& what) {
        std::lock_guard lock(m);
        calls.emplace_back(what, std::this_thread::get_id());
        onMainThread.push_back(MainThread::IsMainThread());
    };

    std::shared_ptr<InterstitialAd> inter;
    // Held callbacks wait, so the state between a call and its answer can be looked at.
    AdSdkStandIn::HoldCallbacks(true);
    ConsentInformation::Update({}, [&](std::optional<FormError>) { note("update"); });
    ConsentForm::LoadAndShowConsentFormIfRequired([&](std::optional<FormError>) { note("form"); });
    ConsentForm::ShowPrivacyOptionsForm([&](std::optional<FormError>) { note("privacy"); });
    // Returns even though callbacks are held, leaving all three pending. The status is still
    // Unknown because an update changes it when its answer is delivered, not when it is requested.
    AdSdkStandIn::WaitUntilIdle();
    EXPECT_EQ(AdSdkStandIn::PendingCallbacks(), 3u);
    EXPECT_EQ(ConsentInformation::GetConsentStatus(), ConsentStatus::Unknown);
    {
        std::lock_guard lock(m);
        EXPECT_TRUE(calls.empty());
    }
    // The held callbacks go out ahead of later requests, so "update", "form" and "privacy" come
    // before "init" in the expected list.
    AdSdkStandIn::HoldCallbacks(false);
    MobileAds::Initialize([&](InitializationStatus) { note("init"); });
    AdRequest request;
    request.Keywords = {"interstitial"};
    request.Extras = {{"npa", "1"}};
    InterstitialAd::Load("inter-unit", request, [&](std::shared_ptr<InterstitialAd> ad, std::optional<LoadAdError>) {
        // Called before the lock below is taken, because note locks the same non-recursive mutex
        // and would block on itself otherwise.
        note("load");
        std::lock_guard lock(m);
        inter = ad;
    });
    AdSdkStandIn::WaitUntilIdle();
    ASSERT_NE(inter, nullptr);
    EXPECT_TRUE(MobileAds::IsInitialized());
    EXPECT_TRUE(inter->CanShowAd());
    inter->OnAdFullScreenContentOpened += [&] { note("opened"); };
    inter->OnAdImpressionRecorded += [&] { note("impression"); };
    inter->OnAdPaid += [&](AdValue) { note("paid"); };
    inter->OnAdFullScreenContentClosed += [&] { note("closed"); };
    inter->Show();
    EXPECT_FALSE(inter->CanShowAd()) << "an ad shows once";
    AdSdkStandIn::WaitUntilIdle();

    // A second show is refused through the failure event; a destroyed ad raises nothing.
    inter->OnAdFullScreenContentFailed += [&](AdError) { note("failed"); };
    // The refused show adds one "failed" and does not raise the show count, which stays 1. The
    // show after Destroy adds no name at all, so "failed" ends the list.
    inter->Show();
    AdSdkStandIn::WaitUntilIdle();
    inter->Destroy();
    inter->Show();
    AdSdkStandIn::WaitUntilIdle();

    std::vector<std::string> names;
    for (auto& [what, thread] : calls) {
        names.push_back(what);
        EXPECT_NE(thread, caller) << what;
        EXPECT_EQ(thread, AdSdkStandIn::WorkerThreadId()) << what;
    }
    EXPECT_EQ(names, (std::vector<std::string>{"update", "form", "privacy", "init", "load", "opened", "impression",
                                               "paid", "closed", "failed"}));
    for (bool main : onMainThread) EXPECT_FALSE(main) << "the stand-in never hands callbacks to the main thread";

    // Still the interstitial load: neither the consent calls before it nor the shows after it
    // replace the recorded request.
    auto last = AdSdkStandIn::LastRequest();
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(last->format, AdFormat::Interstitial);
    EXPECT_EQ(last->adUnitId, "inter-unit");
    EXPECT_EQ(last->request.Keywords, (std::set<std::string>{"interstitial"}));
    EXPECT_EQ(last->request.Extras.at("npa"), "1");
    EXPECT_EQ(AdSdkStandIn::ShowCount(AdFormat::Interstitial), 1);
}

} // namespace

// The stand-in's timing comes from the injectable clock: an answer without delay has been given
// before the call returns, so it reaches the main thread in the next task pass on every run; a
// delayed one waits for the clock, not for the machine's time.
TEST_F(AdSdk, AnswersFollowTheInjectableClock) {
    auto clock = std::make_shared<ManualClock>(DateTime(2026, 1, 1, DateTime::Kind::Utc));
    Clock::SetProvider(clock);
    {
        Engine engine;
        int delivered = 0;
        for (int i = 0; i < 200; ++i) {
            // The SDK thread merely posts the increment, which then runs during Step on this
            // thread, so the counter needs no lock. The many rounds are there to expose an answer
            // that arrives late only now and then.
            MobileAds::Initialize([&delivered](InitializationStatus) { MainThread::Post([&delivered] { ++delivered; }); });
            engine.Step(1.0f / 60.0f);
            ASSERT_EQ(delivered, i + 1) << "answer " << i << " missed its frame";
        }
    }

    WriteSettings(R"({"ads": {"loadDelayMs": 60000}})");
    // Set whether the load succeeds or fails, since what matters is when the answer comes. It is
    // read after the wait, once the SDK thread has finished with it.
    bool loaded = false;
    RewardedAd::Load("unit", {}, [&loaded](std::shared_ptr<RewardedAd>, std::optional<LoadAdError>) { loaded = true; });
    // Real time passes while the manual clock stands still, giving the SDK thread a chance to
    // answer too early. The delay is 60000 ms: at 59.9 s the answer is still pending, and the last
    // 0.1 s makes it due.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(AdSdkStandIn::PendingCallbacks(), 1u);
    clock->AdvanceSeconds(59.9);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(AdSdkStandIn::PendingCallbacks(), 1u);
    clock->AdvanceSeconds(0.1);
    AdSdkStandIn::WaitUntilIdle(); // a minute of the clock, not of the machine
    EXPECT_TRUE(loaded);
}
