// The loading overlay: the panel between Show and Hide, and the interstitial from the third show
// of the run on.
#include "tests/support/UiFixture.h"

#include "src/core/ads/InterstitialAdsController.h"
#include "src/ui/overlays/LoadingUIController.h"

#include "engine/anim/AnimationSequencePlayer.h"
#include "engine/di/Container.h"
#include "src/core/ads/IExemptionIAA.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace UiTestSupport;
using Velk21::Loading::LoadingUIController;
using MorvaGames::IAA::Admob::InterstitialAdsController;

namespace {

// Counts the interstitial controller's asks (each ShowAd asks once) and exempts them all.
class CountingExemption : public MorvaGames::IAA::Admob::IExemptionIAA {
public:
    bool IsExempted() override {
        ++asked;
        return true;
    }
    int asked = 0;
};

// Wires an overlay by hand with a real interstitial controller, so each test starts with an
// inactive panel, no finished shows and no asks.
class LoadingOverlay : public UiTest {
protected:
    LoadingOverlay() {
        Eng::GameObject* go = MakeArea("Loading");
        // The object stays inactive until the last line of the constructor, so the overlay does
        // not wake before its view, its animations and its injected controller are in place.
        go->SetActive(false);
        Eng::GameObject* panel = MakeRect("Panel", &go->transform(), {1920, 1080});
        auto* group = panel->AddComponent<Eng::CanvasGroup>();
        panel->SetActive(false);
        overlay = go->AddComponent<LoadingUIController>();
        overlay->loadingView = group;
        // Both players sit on the parent object, which stays active while the panel itself is
        // switched on and off.
        overlay->inAnim = Fade(*go, *group, 1.0f);
        overlay->outAnim = Fade(*go, *group, 0.0f);
        interstitials = std::make_shared<InterstitialAdsController>();
        interstitials->Exemption = &exemption;
        Eng::DI::ContainerBuilder builder;
        builder.RegisterInstance(interstitials);
        container = builder.Build();
        // Injection has to follow the registration above, which is where the container gets its
        // controller, and come before the activation below.
        container->Inject(static_cast<Eng::Component&>(*overlay));
        go->SetActive(true);
    }
    // A two-frame fade of the panel to `alpha`.
    static Eng::AnimationSequencePlayer* Fade(Eng::GameObject& on, Eng::CanvasGroup& group, float alpha) {
        auto* player = on.AddComponent<Eng::AnimationSequencePlayer>();
        Eng::AnimationSequencePlayer::Step step;
        step.target = &group;
        step.property = Eng::AnimationSequencePlayer::Property::CanvasGroupAlpha;
        // Alpha is a single number, carried in the first of the target's three components.
        step.to = {alpha, 0, 0};
        step.duration = kTwoFrames;
        player->steps.push_back(step);
        return player;
    }
    bool PanelActive() { return overlay->loadingView->gameObject().activeSelf(); }

    // Declared ahead of the shared pointers: members are destroyed in reverse order, so it
    // outlives this fixture's references to the controller that points at it.
    CountingExemption exemption;
    LoadingUIController* overlay = nullptr;
    std::shared_ptr<InterstitialAdsController> interstitials;
    std::shared_ptr<Eng::DI::Container> container;
};

TEST_F(LoadingOverlay, ThePanelShowsFromTheShowUntilTheOutAnimationOfTheHideHasEnded) {
    auto show = overlay->Show();
    EXPECT_TRUE(PanelActive());
    EXPECT_FALSE(show.IsCompleted()) << "waits for the in-animation";
    // The fade takes two frames; the other two leave room for the task to finish after it.
    Frames(4);
    ASSERT_TRUE(show.IsCompleted());
    show.GetResult();
    EXPECT_FLOAT_EQ(overlay->loadingView->alpha(), 1.0f);
    EXPECT_EQ(overlay->LoadingCount(), 1);

    auto hide = overlay->Hide();
    EXPECT_TRUE(PanelActive());
    Frames(4);
    ASSERT_TRUE(hide.IsCompleted());
    EXPECT_FALSE(PanelActive());
}

TEST_F(LoadingOverlay, AHideWithoutAShowStillPlaysAndLeavesThePanelInactive) {
    // The panel is switched on directly, without a Show, so the hide has something visible to take
    // away while the count is still 0.
    overlay->loadingView->gameObject().SetActive(true);
    overlay->Hide().Forget();   // not awaited, as the launch does
    Frames(4);
    EXPECT_FALSE(PanelActive());
    // A hide without a show must not push the count below zero.
    EXPECT_EQ(overlay->LoadingCount(), 0);
}

TEST_F(LoadingOverlay, OnlyFinishedShowsCountAndTheThirdAndLaterAskForAnInterstitial) {
    Eng::Ref<Eng::AnimationSequencePlayer> in = overlay->inAnim;
    // With no in-animation the show faults. If that attempt were counted, the good shows below
    // would be numbers 2 to 5 and the totals would read 0, 1, 2, 3.
    overlay->inAnim = nullptr;
    auto broken = overlay->Show();
    EXPECT_TRUE(broken.IsFaulted()) << "no in-animation: the show fails";
    overlay->inAnim = in;

    std::vector<int> asked;
    for (int i = 0; i < 4; ++i) {
        auto show = overlay->Show();
        Frames(4);
        ASSERT_TRUE(show.IsCompleted());
        // This is the running total, not the asks of this one show: two shows leave it at 0, the
        // third makes it 1 and the fourth 2.
        asked.push_back(exemption.asked);
        // Each round closes the panel again, so every show starts from a hidden one.
        overlay->Hide().Forget();
        Frames(4);
    }
    EXPECT_EQ(overlay->LoadingCount(), 4) << "the failed show is not counted";
    EXPECT_EQ(asked, (std::vector<int>{0, 0, 1, 2}));
}

TEST_F(LoadingOverlay, ASecondOverlayRemovesItselfAndCallsKeepGoingToTheFirst) {
    Eng::GameObject* other = MakeArea("OtherLoading");
    other->AddComponent<LoadingUIController>();
    Frame();
    EXPECT_EQ(LoadingUIController::Instance(), overlay);
    // Only the surplus component goes; its game object is still there to be queried.
    EXPECT_EQ(other->GetComponent<LoadingUIController>(), nullptr);
}

} // namespace
