// The shipped loading overlay: made under the root scope, it fades its panel in and out and is
// handed the run's interstitial controller.
#include "tests/support/EconomyFixture.h"

#include "content/ui/LoadingOverlayContent.h"

#include "src/ui/overlays/LoadingUIController.h"

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

using Velk21::Loading::LoadingUIController;

namespace {

// Runs the registered loading overlay through three rounds of show and hide, stepping frames by
// hand. The template is instantiated once and the overlay is then reached through its static
// instance, while the economy fixture supplies the root whose interstitial controller the overlay
// is expected to use. A probe placed on that controller counts the asks.
class LoadingOverlayContent : public EconomyTesting::EconomyTest {};

TEST_F(LoadingOverlayContent, TheTemplateCoversTheScreenBetweenShowAndHideAndAsksTheRootsInterstitials) {
    Content::RegisterLoadingOverlayContent();
    Eng::GameObject* tmpl = Eng::Assets::GetTemplate(Content::kLoadingOverlayTemplate);
    ASSERT_NE(tmpl, nullptr);
    Eng::Instantiate(*tmpl);
    LoadingUIController* overlay = LoadingUIController::Instance();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(log.Count(Eng::LogType::Error), 0);

    int asked = 0;
    // The count goes through a pointer because a local struct cannot reach the enclosing
    // function's local variables.
    struct Probe : MorvaGames::IAA::Admob::IExemptionIAA {
        int* asked;
        explicit Probe(int* a) : asked(a) {}
        bool IsExempted() override { return ++*asked, true; }
    } probe(&asked);
    root->interstitialAdsController->Exemption = &probe;

    for (int show = 1; show <= 3; ++show) {
        auto shown = overlay->Show();
        EXPECT_TRUE(overlay->loadingView->gameObject().activeSelf());
        // Thirty frames of 0.05 s give a fade at most 1.5 s, so a show that does not end fails the
        // assertion instead of hanging the test.
        for (int i = 0; i < 30 && !shown.IsCompleted(); ++i) Frame(0.05f);
        ASSERT_TRUE(shown.IsCompleted());
        EXPECT_FLOAT_EQ(overlay->loadingView->alpha(), 1.0f);
        auto hidden = overlay->Hide();
        for (int i = 0; i < 30 && !hidden.IsCompleted(); ++i) Frame(0.05f);
        ASSERT_TRUE(hidden.IsCompleted());
        EXPECT_FALSE(overlay->loadingView->gameObject().activeSelf());
    }
    EXPECT_EQ(asked, 1) << "the third show asked the root's interstitial controller";
    // The probe lives on this function's stack, so the controller has to drop its pointer before
    // the function returns.
    root->interstitialAdsController->Exemption = nullptr;
    Eng::Destroy(overlay->gameObject());
    Frame();
}

} // namespace
