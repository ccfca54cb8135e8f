// The rewarded-ad coin button: available once an ad is ready, and an earned reward is granted
// even when the button has gone before its delay ends.
#include "tests/support/EconomyFixture.h"

#include "src/game_data/economy/reward/CurrencyRewardButton.h"
#include "src/game_data/economy/reward/SystemReward.h"

#include "engine/platform/AdNetwork.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

using namespace EconomyTesting;

namespace {

// Sets up an ad button in a canvas together with a SystemReward, which has to be listening for a
// granted reward to reach the balance. Both are injected while inactive and then switched on. The
// ad SDK is reached through static calls, so it is reset around each test to keep state from
// leaking into the next one. Settle alternates between waiting for the SDK and pumping the game
// until the ad work is through.
class RewardButton : public EconomyTest {
protected:
    void SetUp() override {
        // Reset before the base fixture is built, so that nothing created there meets an ad state
        // left by an earlier test.
        Eng::Ads::AdSdkStandIn::Reset();
        EconomyTest::SetUp();
        Eng::GameObject* systemGo = Eng::GameObject::Create("Rewards");
        systemGo->SetActive(false);
        root->Container()->Inject(static_cast<Eng::Component&>(*systemGo->AddComponent<SystemReward>()));
        systemGo->SetActive(true);

        Eng::GameObject* canvas = Eng::CreateUIObject("Canvas");
        canvas->AddComponent<Eng::Canvas>();
        Eng::GameObject* go = Eng::CreateUIObject("AdButton", &canvas->transform());
        go->SetActive(false);
        button = go->AddComponent<CurrencyRewardButton>();
        button->amount = 40;
        button->btnReward = go->AddComponent<Eng::Button>();
        button->txtAmountReward = Eng::CreateUIObject("Amount", &go->transform())->AddComponent<Eng::Text>();
        button->objCanReward = Eng::CreateUIObject("Can", &go->transform());
        button->objCantReward = Eng::CreateUIObject("Cant", &go->transform());
        root->Container()->Inject(static_cast<Eng::Component&>(*button));
        go->SetActive(true);
    }
    void TearDown() override {
        EconomyTest::TearDown();
        Eng::Ads::AdSdkStandIn::Reset();
    }
    void Settle(int frames) {
        for (int i = 0; i < frames; ++i) {
            // Waits first, so that the pump finds the SDK's finished work. One round may start
            // further work, such as a load after initialisation, which is why callers ask for many
            // rounds.
            Eng::Ads::AdSdkStandIn::WaitUntilIdle();
            Pump();
        }
    }
    CurrencyRewardButton* button = nullptr;
};

TEST_F(RewardButton, TurnsAvailableOnceAnAdIsReadyAndAnEarnedRewardIsGrantedEvenAfterTheButtonWent) {
    Frame();
    EXPECT_EQ(button->txtAmountReward->text(), "+40 <sprite=0>");
    EXPECT_TRUE(root->rewardAdsController->IsInitialized()) << "the button asked for an ad";
    Settle(30);
    ASSERT_TRUE(root->rewardAdsController->IsCanShowAd());
    EXPECT_TRUE(button->btnReward->interactable());
    EXPECT_TRUE(button->objCanReward->activeSelf());
    EXPECT_FALSE(button->objCantReward->activeSelf());
    EXPECT_EQ(root->rewardAdsController->OnHaveReward.count(), 1u) << "held once";

    const int64_t coins = Coins();
    button->OnClickShowRewardCondition();
    // Destroyed straight after the click, before any frame runs, so the ad's result and the delay
    // both end with the button gone. The grant therefore cannot rely on the button's own members,
    // and the test does not touch the pointer again.
    Eng::Destroy(button->gameObject());
    Settle(30);
    EXPECT_EQ(Coins(), coins + 40);
    // A handler left behind here would still refer to the destroyed button.
    EXPECT_EQ(root->rewardAdsController->OnHaveReward.count(), 0u) << "let go when destroyed";
}

} // namespace
