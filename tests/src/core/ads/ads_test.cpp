// Ads behind the consent flow: the consent paths, the start-up order, the interstitial interval
// and exemption, the rewarded flow, and every SDK answer reaching game code on the main thread.
#include "src/core/ads/AdmobManager.h"
#include "src/core/ads/ButtonPrivacyPolicy.h"
#include "src/core/ads/IExemptionIAA.h"
#include "src/core/ads/InterstitialAdsController.h"
#include "src/core/ads/PrivacyConsentManager.h"
#include "src/core/ads/RewardAdsController.h"

#include "engine/platform/AdNetwork.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Consent.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace MorvaGames::IAA::Admob;
using Eng::Ads::AdFormat;
using Eng::Ads::AdSdkStandIn;
using Eng::Consent::ConsentStatus;

namespace {

const Eng::DateTime kStart(2024, 3, 1, 9, 0, 0, Eng::DateTime::Kind::Utc);

// Records the threads it is asked on (Init and every load ask it).
struct FakeExemption : IExemptionIAA {
    bool exempt = false;
    std::vector<std::thread::id> threads;
    bool IsExempted() override {
        threads.push_back(std::this_thread::get_id());
        return exempt;
    }
};

class AdsTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        AdSdkStandIn::Reset();
        PrivacyConsentManager::Reset();
        Eng::Clock::SetProvider(clock);
        clock->SetUtcNow(kStart);
        UseSettings({});
    }
    void TearDown() override {
        AdSdkStandIn::HoldCallbacks(false);
        Settle();
        AdSdkStandIn::SetSettingsOverride(std::nullopt);
        AdSdkStandIn::Reset();
        PrivacyConsentManager::Reset();
        Eng::Clock::ResetProvider();
    }

    void UseSettings(Eng::AdSdkSettings s) { AdSdkStandIn::SetSettingsOverride(s); }

    // Lets the SDK answer everything asked so far, and the main thread act on the answers, until
    // nothing is left (each round: the SDK thread runs its callbacks, then a frame runs the posts).
    void Settle(int rounds = 8) {
        for (int i = 0; i < rounds; ++i) {
            AdSdkStandIn::WaitUntilIdle();
            Frame();
        }
    }

    // Requests of one format so far.
    static std::vector<AdSdkStandIn::LoadRecord> Requests(AdFormat format) {
        std::vector<AdSdkStandIn::LoadRecord> out;
        for (auto& r : AdSdkStandIn::Requests())
            if (r.format == format) out.push_back(r);
        return out;
    }

    std::shared_ptr<Eng::ManualClock> clock = std::make_shared<Eng::ManualClock>();
    const std::thread::id mainThread = std::this_thread::get_id();
};

Eng::AdSdkSettings ConsentSettings(bool required, bool updateFails, bool accept, bool formFails) {
    Eng::AdSdkSettings s;
    s.consent.required = required;
    s.consent.updateFails = updateFails;
    s.consent.accept = accept;
    s.consent.formFails = formFails;
    return s;
}

// ---- Consent ----------------------------------------------------------------------------------

struct ConsentCase {
    const char* name;
    Eng::AdSdkSettings settings;
    bool ready;
    ConsentStatus status; // CurrentStatus afterwards
    int formsShown;
    bool npa;             // ad requests afterwards carry "npa" = "1"
};

void PrintTo(const ConsentCase& c, std::ostream* os) { *os << c.name; }

class ConsentPathTest : public AdsTest, public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(ConsentPathTest, ReportsReadinessOnceOnTheMainThreadAndRequestsFollowTheLiveStatus) {
    const ConsentCase& c = GetParam();
    UseSettings(c.settings);
    std::vector<bool> answers;
    std::vector<std::thread::id> threads;
    PrivacyConsentManager::InitializeOrUpdate([&](bool ready) {
        answers.push_back(ready);
        threads.push_back(std::this_thread::get_id());
    });
    EXPECT_TRUE(PrivacyConsentManager::Busy);
    Settle();

    EXPECT_EQ(answers, std::vector<bool>{c.ready});
    EXPECT_EQ(threads, std::vector<std::thread::id>{mainThread});
    EXPECT_EQ(PrivacyConsentManager::CurrentStatus, c.status);
    EXPECT_FALSE(PrivacyConsentManager::Busy);
    EXPECT_EQ(Eng::Consent::detail::FormsShown(), c.formsShown);

    // Whatever the game's own copy says (the privacy button writes Obtained), the requests read
    // the consent SDK's live status.
    PrivacyConsentManager::CurrentStatus = ConsentStatus::Obtained;
    RewardAdsController rewarded;
    InterstitialAdsController interstitial;
    rewarded.LoadRewardedAd();
    interstitial.LoadInterstitialAd();
    const auto all = AdSdkStandIn::Requests();
    ASSERT_EQ(all.size(), 2u);
    for (const auto& r : all) {
        EXPECT_EQ(r.request.Extras.count("npa"), c.npa ? 1u : 0u);
        if (c.npa) {
            EXPECT_EQ(r.request.Extras.at("npa"), "1");
        }
        EXPECT_EQ(r.request.Keywords,
                  std::set<std::string>{r.format == AdFormat::Rewarded ? "rewarded" : "interstitial"});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ConsentPathTest,
    ::testing::Values(
        ConsentCase{"UpdateFails", ConsentSettings(false, true, true, false), true, ConsentStatus::Unknown, 0, true},
        ConsentCase{"NotRequired", ConsentSettings(false, false, true, false), true, ConsentStatus::NotRequired, 0, false},
        ConsentCase{"FormAccepted", ConsentSettings(true, false, true, false), true, ConsentStatus::Obtained, 1, false},
        ConsentCase{"FormDeclined", ConsentSettings(true, false, false, false), false, ConsentStatus::Required, 1, true},
        ConsentCase{"FormError", ConsentSettings(true, false, true, true), true, ConsentStatus::Required, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsTest, AnUpdateWhileBusyIsIgnoredAndTheStoredConsentIsResetEachTime) {
    UseSettings(ConsentSettings(true, false, true, false));
    int first = 0, second = 0;
    PrivacyConsentManager::InitializeOrUpdate([&](bool) { ++first; });
    PrivacyConsentManager::InitializeOrUpdate([&](bool) { ++second; });
    Settle();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(Eng::Consent::ConsentInformation::GetConsentStatus(), ConsentStatus::Obtained);

    // The next run of the update forgets the consent given before and asks again.
    PrivacyConsentManager::InitializeOrUpdate([&](bool) { ++second; });
    Settle();
    EXPECT_EQ(second, 1);
    EXPECT_EQ(Eng::Consent::detail::FormsShown(), 2);
}

// ---- Start-up order ---------------------------------------------------------------------------

// Each SDK answer is held on the SDK's thread until the test lets it go; it has run there and
// still nothing happens in the game until the next frame's task pass.
TEST_F(AdsTest, ConsentThenTheSdkThenTheFirstInterstitialEachOnTheMainThread) {
    FakeExemption exemption;
    InterstitialAdsController interstitial;
    interstitial.Exemption = &exemption;
    RewardAdsController rewarded;
    AdmobManager manager;

    AdSdkStandIn::HoldCallbacks(true);
    manager.Initialize(interstitial, rewarded);
    EXPECT_EQ(AdSdkStandIn::PendingCallbacks(), 1u) << "the consent update is asked at once";
    EXPECT_FALSE(Eng::Ads::MobileAds::IsInitialized());

    AdSdkStandIn::HoldCallbacks(false);
    AdSdkStandIn::WaitUntilIdle(); // the update has answered on the SDK thread
    EXPECT_TRUE(PrivacyConsentManager::Busy) << "nothing ran off the main thread";
    EXPECT_EQ(AdSdkStandIn::PendingCallbacks(), 0u);
    Frame();                       // onReady(true) on the main thread starts the SDK
    EXPECT_FALSE(PrivacyConsentManager::Busy);
    AdSdkStandIn::WaitUntilIdle();
    EXPECT_TRUE(Eng::Ads::MobileAds::IsInitialized());
    EXPECT_TRUE(AdSdkStandIn::Requests().empty()) << "Init waits for the main thread";
    EXPECT_TRUE(exemption.threads.empty());
    Frame();                       // init complete -> interstitial Init -> first load
    ASSERT_EQ(Requests(AdFormat::Interstitial).size(), 1u);
    EXPECT_EQ(Requests(AdFormat::Interstitial)[0].adUnitId, interstitial.AdUnitId());
    EXPECT_EQ(interstitial.NextShowTime(), kStart + Eng::TimeSpan::FromSeconds(60));

    Settle();
    EXPECT_TRUE(interstitial.InterstitialAd());
    EXPECT_TRUE(Requests(AdFormat::Rewarded).empty()) << "the rewarded controller is not touched";
    EXPECT_FALSE(rewarded.IsInitialized());
    ASSERT_FALSE(exemption.threads.empty());
    for (auto id : exemption.threads) EXPECT_EQ(id, mainThread);
    EXPECT_NE(AdSdkStandIn::WorkerThreadId(), mainThread);
}

TEST_F(AdsTest, ADeclinedConsentStartsNothing) {
    UseSettings(ConsentSettings(true, false, false, false));
    InterstitialAdsController interstitial;
    RewardAdsController rewarded;
    AdmobManager().Initialize(interstitial, rewarded);
    Settle();
    EXPECT_FALSE(Eng::Ads::MobileAds::IsInitialized());
    EXPECT_TRUE(AdSdkStandIn::Requests().empty());
}

TEST_F(AdsTest, AnswersForAControllerThatIsGoneAreDropped) {
    auto interstitial = std::make_unique<InterstitialAdsController>();
    auto rewarded = std::make_unique<RewardAdsController>();
    AdmobManager().Initialize(*interstitial, *rewarded);
    rewarded->LoadRewardedAd();
    AdSdkStandIn::WaitUntilIdle(); // answers are on their way to the main thread
    interstitial.reset();
    rewarded.reset();
    Settle(); // would touch freed controllers if the answers were not dropped
    EXPECT_FALSE(Eng::Ads::MobileAds::IsInitialized()) << "the SDK is not started for a controller that is gone";
    EXPECT_EQ(AdSdkStandIn::Requests().size(), 1u);
}

// ---- Interstitials ----------------------------------------------------------------------------

struct ShowStep {
    double secondsAfterInit;
    bool shows;
};

TEST_F(AdsTest, InterstitialsKeepSixtySecondsApartAndReloadOnceAfterEachShow) {
    InterstitialAdsController interstitial;
    interstitial.Init();
    Settle();
    ASSERT_TRUE(interstitial.InterstitialAd());

    const ShowStep steps[] = {{0, false}, {59, false}, {60, true}, {60 + 59, false}, {60 + 60, true}, {121, false}};
    int shown = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.secondsAfterInit);
        clock->SetUtcNow(kStart + Eng::TimeSpan::FromSeconds(step.secondsAfterInit));
        const size_t requestsBefore = Requests(AdFormat::Interstitial).size();
        interstitial.ShowAd();
        if (step.shows) ++shown;
        EXPECT_EQ(AdSdkStandIn::ShowCount(AdFormat::Interstitial), shown);
        Settle(); // a shown ad closes, and exactly one new load follows
        EXPECT_EQ(Requests(AdFormat::Interstitial).size(), requestsBefore + (step.shows ? 1u : 0u));
        EXPECT_TRUE(interstitial.InterstitialAd());
    }
}

TEST_F(AdsTest, InterstitialFailuresReloadOnShowOnlyAndExemptionStopsEverything) {
    Eng::AdSdkSettings s;
    s.interstitial.showFails = true;
    UseSettings(s);
    FakeExemption exemption;
    InterstitialAdsController interstitial;
    interstitial.Exemption = &exemption;
    interstitial.Init();
    Settle();
    clock->SetUtcNow(kStart + Eng::TimeSpan::FromSeconds(60));
    interstitial.ShowAd();
    Settle();
    EXPECT_EQ(Requests(AdFormat::Interstitial).size(), 2u) << "a failed show loads the next ad once";

    // A failed load is dropped: no retry, nothing to show.
    s.interstitial.loadFails = true;
    UseSettings(s);
    interstitial.LoadInterstitialAd();
    Settle();
    EXPECT_EQ(Requests(AdFormat::Interstitial).size(), 3u);
    EXPECT_FALSE(interstitial.InterstitialAd());
    clock->SetUtcNow(kStart + Eng::TimeSpan::FromSeconds(600));
    interstitial.ShowAd();
    Settle();
    EXPECT_EQ(Requests(AdFormat::Interstitial).size(), 3u);

    // Exempt: a loaded ad is not shown, Init and loads ask for nothing.
    UseSettings({});
    interstitial.LoadInterstitialAd();
    Settle();
    ASSERT_TRUE(interstitial.InterstitialAd());
    exemption.exempt = true;
    clock->SetUtcNow(kStart + Eng::TimeSpan::FromSeconds(6000));
    interstitial.ShowAd();
    interstitial.Init();
    interstitial.LoadInterstitialAd();
    Settle();
    EXPECT_EQ(AdSdkStandIn::ShowCount(AdFormat::Interstitial), 0);
    EXPECT_EQ(Requests(AdFormat::Interstitial).size(), 4u);
}

// ---- Rewarded ads -----------------------------------------------------------------------------

// Records OnHaveReward, with the rewarded shows made so far and the thread at each call.
struct RewardWatcher {
    struct Call {
        bool value;
        int showsSoFar;
        std::thread::id thread;
    };
    std::vector<Call> calls;
    void OnHaveReward(bool value) {
        calls.push_back({value, AdSdkStandIn::ShowCount(AdFormat::Rewarded), std::this_thread::get_id()});
    }
    std::vector<bool> Values() const {
        std::vector<bool> out;
        for (auto& c : calls) out.push_back(c.value);
        return out;
    }
};

TEST_F(AdsTest, RewardedFlowRaisesAvailabilityAndPaysOnlyWhenEarned) {
    RewardAdsController rewarded;
    RewardWatcher watcher;
    rewarded.OnHaveReward += Eng::Event<bool>::Handler::Bind(&watcher, &RewardWatcher::OnHaveReward);
    int paid = 0;
    std::vector<std::thread::id> payThreads;
    auto pay = [&] {
        ++paid;
        payThreads.push_back(std::this_thread::get_id());
    };

    // Nothing loaded: showing does nothing and reports nothing.
    EXPECT_FALSE(rewarded.IsInitialized());
    EXPECT_FALSE(rewarded.IsCanShowAd());
    rewarded.ShowRewardedAd(pay);
    Settle();
    EXPECT_TRUE(watcher.calls.empty());

    // A failed first load still counts as initialised, and is not retried.
    Eng::AdSdkSettings failing;
    failing.rewarded.loadFails = true;
    UseSettings(failing);
    rewarded.LoadRewardedAd();
    EXPECT_TRUE(rewarded.IsInitialized());
    Settle();
    EXPECT_FALSE(rewarded.IsCanShowAd());
    EXPECT_TRUE(watcher.calls.empty());
    EXPECT_EQ(Requests(AdFormat::Rewarded).size(), 1u);

    // Loaded -> true; show -> false before the show, the reward, then the next load -> true.
    UseSettings({});
    rewarded.LoadRewardedAd();
    Settle();
    EXPECT_EQ(watcher.Values(), (std::vector<bool>{true}));
    EXPECT_TRUE(rewarded.IsCanShowAd());
    rewarded.ShowRewardedAd(pay);
    ASSERT_EQ(watcher.Values(), (std::vector<bool>{true, false}));
    EXPECT_EQ(watcher.calls[1].showsSoFar, 0) << "false is raised before the ad is shown";
    EXPECT_EQ(paid, 0) << "paid only once the SDK reports the reward";
    Settle();
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(Requests(AdFormat::Rewarded).size(), 3u) << "the close loads the next ad";
    EXPECT_EQ(watcher.Values(), (std::vector<bool>{true, false, true}));

    // Closed early: no pay, the next load still follows.
    Eng::AdSdkSettings early;
    early.earnReward = false;
    UseSettings(early);
    rewarded.ShowRewardedAd(pay);
    Settle();
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(Requests(AdFormat::Rewarded).size(), 4u);

    // A failed show changes nothing: no pay, no reload.
    Eng::AdSdkSettings showFails;
    showFails.rewarded.showFails = true;
    UseSettings(showFails);
    ASSERT_TRUE(rewarded.IsCanShowAd());
    rewarded.ShowRewardedAd(pay);
    Settle();
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(Requests(AdFormat::Rewarded).size(), 4u);

    for (const auto& c : watcher.calls) EXPECT_EQ(c.thread, mainThread);
    for (auto id : payThreads) EXPECT_EQ(id, mainThread);
}

TEST_F(AdsTest, AHandlerThatReloadsWhenTheAdIsAboutToShowDoesNotLoseTheAdBeingShown) {
    RewardAdsController rewarded;
    struct Reloader {
        RewardAdsController* controller;
        int reloads = 0;
        void OnHaveReward(bool available) {
            if (available) return;
            ++reloads;
            controller->LoadRewardedAd(); // clears the ad that is about to be shown
        }
    } reloader{&rewarded};
    rewarded.OnHaveReward += Eng::Event<bool>::Handler::Bind(&reloader, &Reloader::OnHaveReward);
    rewarded.LoadRewardedAd();
    Settle();
    ASSERT_TRUE(rewarded.IsCanShowAd());
    const size_t loadsBefore = Requests(AdFormat::Rewarded).size();

    rewarded.ShowRewardedAd([] {});
    EXPECT_EQ(reloader.reloads, 1);
    EXPECT_EQ(Requests(AdFormat::Rewarded).size(), loadsBefore + 1);
    Settle();
    EXPECT_TRUE(rewarded.IsCanShowAd()) << "the reload still lands";
}

// ---- Privacy button ---------------------------------------------------------------------------

TEST_F(AdsTest, ThePrivacyButtonShowsOnlyWhereRequiredAndReopensTheChoice) {
    for (bool required : {false, true}) {
        SCOPED_TRACE(required);
        AdSdkStandIn::Reset();
        PrivacyConsentManager::Reset();
        UseSettings(ConsentSettings(required, false, true, false));
        PrivacyConsentManager::InitializeOrUpdate(nullptr);
        Settle();
        const int formsBefore = Eng::Consent::detail::FormsShown();

        auto* go = Eng::GameObject::Create("privacy");
        go->SetActive(false);
        auto* button = go->AddComponent<Eng::Button>();
        go->AddComponent<ButtonPrivacyPolicy>()->btnPrivacyPolicy = button;
        go->SetActive(true);
        EXPECT_EQ(go->activeSelf(), required);
        if (!required) continue;

        PrivacyConsentManager::CurrentStatus = ConsentStatus::Unknown;
        button->Press();
        Settle();
        EXPECT_EQ(Eng::Consent::detail::FormsShown(), formsBefore + 1);
        EXPECT_EQ(PrivacyConsentManager::CurrentStatus, ConsentStatus::Obtained);
    }
}

} // namespace
