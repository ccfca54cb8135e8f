// The home menu's scripted intro: what its wake and start show, the timing of the intro itself,
// and that it opens the home screen only when no screen is open yet.
#include "tests/support/EngineFixture.h"

#include "content/Content.h"
#include "content/front_end/home/HomeContent.h"
#include "src/front_end/common/OnboardingScriptingUI.h"
#include "src/ui/screens/Screen.h"
#include "src/ui/screens/ScreenContainer.h"

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

using Velk21::Common::OnboardingScriptingUI;
namespace UI = MorvaGames::Core::UINavigator;

namespace {

// Runs the home menu's intro in steps of a tenth of a second and checks after set stretches of
// time what is shown, how far it has faded and how many screens are open. SetUp builds the whole
// scene around an inactive intro object, and activating that object in a test sets off its wake
// and start. ShowOnboardingAnimation then plays the timed intro, which ends in the same hand-over
// to the menu as ShowTextInBackground. The screen stack and the home screen template are shared
// between tests, so they are reset around each one.
constexpr float kStep = 0.1f;

class OnboardingTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        // The stack is static, and a screen left by another test would change the counts checked
        // here.
        UI::ScreenContainer::stackScreen.clear();
        // A bare home screen: only whether and how often it is opened matters here.
        Eng::Assets::RegisterTemplateWith<Eng::RectTransform>(
            OnboardingScriptingUI::kHomeScreenKey, [](Eng::GameObject& root) {
                root.AddComponent<Eng::CanvasGroup>();
                root.AddComponent<UI::Screen>();
            });
        Eng::GameObject* canvas = Eng::CreateUIObject("Canvas");
        canvas->AddComponent<Eng::Canvas>();
        Eng::CreateUIObject("Screens", &canvas->transform())->AddComponent<UI::ScreenContainer>();
        root = Eng::CreateUIObject("Intro", &canvas->transform());
        // Stays inactive until a test activates it, so that the intro wakes with its references
        // already assigned.
        root->SetActive(false);
        intro = root->AddComponent<OnboardingScriptingUI>();
        intro->canvasGroup = root->AddComponent<Eng::CanvasGroup>();
        Eng::GameObject* holder = Eng::CreateUIObject("TextHolder", &canvas->transform());
        // Placed away from the intro so that the move can be checked: a text that kept its local
        // position under this holder would land 300 units further right.
        holder->transform().SetLocalPosition({300, 0, 0});
        intro->parent = &holder->transform();
        Eng::GameObject* text = Eng::CreateUIObject("Text", &root->transform());
        text->transform().SetLocalPosition({40, 20, 0});
        textSeq = text->AddComponent<Eng::AnimationSequencePlayer>();
        Eng::AnimationSequencePlayer::Step pause;
        // A plain pause of one second takes the place of the text animation, which gives the
        // timings below a known length.
        pause.type = Eng::AnimationSequencePlayer::StepType::Interval;
        pause.duration = 1.0f;
        textSeq->steps = {pause};
        intro->textAnimSeq = textSeq;
        for (const char* name : {"BackA", "BackB"}) {
            Eng::GameObject* back = Eng::CreateUIObject(name, &root->transform());
            back->AddComponent<Eng::Image>();
            // Hidden at first, so that the wake visibly switches them on.
            back->SetActive(false);
            intro->background.emplace_back(back->AddComponent<Eng::UIEffect>());
        }
        menuBackground = Eng::CreateUIObject("MenuBackground", &canvas->transform());
        menuBackground->SetActive(false);
        intro->backgroundMenu = menuBackground;
    }
    void TearDown() override {
        UI::ScreenContainer::stackScreen.clear();
        Content::RegisterHomeContent(); // the real home screen again, for the tests that follow
    }

    bool BackgroundsActive() const {
        for (const auto& b : intro->background)
            if (!b->gameObject().activeSelf()) return false;
        return true;
    }
    float BackgroundAlpha() const { return intro->background.front()->gameObject().GetComponent<Eng::Image>()->color().a; }

    Eng::GameObject* root = nullptr;
    Eng::GameObject* menuBackground = nullptr;
    OnboardingScriptingUI* intro = nullptr;
    Eng::AnimationSequencePlayer* textSeq = nullptr;
};

TEST_F(OnboardingTest, WakeShowsTheBackgroundsAndStartHandsOverToTheMenuOpeningOneHomeScreen) {
    // Taken before activation, because the start moves the text to another parent.
    const Eng::Vec3 textAt = textSeq->transform().position();
    root->SetActive(true);
    EXPECT_TRUE(BackgroundsActive()) << "woken with its backgrounds shown";
    Frames(6, kStep);
    EXPECT_TRUE(menuBackground->activeSelf());
    EXPECT_EQ(textSeq->transform().parent(), intro->parent.get()) << "the text moved under its new parent";
    const Eng::Vec3 now = textSeq->transform().position();
    EXPECT_FLOAT_EQ(now.x, textAt.x);
    EXPECT_FLOAT_EQ(now.y, textAt.y);
    EXPECT_EQ(UI::ScreenContainer::Count(), 1);
    // Handing over again (as the end of the intro does) opens no second home screen.
    intro->ShowTextInBackground();
    Frames(6, kStep);
    EXPECT_EQ(UI::ScreenContainer::Count(), 1);
    EXPECT_EQ(log.Count(Eng::LogType::Error), 0);
}

TEST_F(OnboardingTest, TheIntroFadesInPlaysItsTextThenDissolvesTheBackgroundsAfterTwelveSecondsAndHandsOverASecondLater) {
    root->SetActive(true);
    Frames(6, kStep);
    // Switched on by hand, so that the later checks of dissolving and hiding begin with visible
    // backgrounds whatever the start has done to them.
    for (const auto& b : intro->background) b->gameObject().SetActive(true);
    intro->ShowOnboardingAnimation();
    EXPECT_FLOAT_EQ(intro->canvasGroup->alpha(), 0);
    EXPECT_FALSE(menuBackground->activeSelf()) << "the menu's background makes way for the intro";
    Frames(31, kStep); // 3.1 s: faded in, the 1 s text sequence is over
    EXPECT_FLOAT_EQ(intro->canvasGroup->alpha(), 1);
    // 31 and 95 frames make 12.6 s since the call. Less the 1 s of text that is 11.6 s, still
    // short of the twelve.
    Frames(95, kStep); // 11.6 s after the text: nothing yet
    EXPECT_FALSE(menuBackground->activeSelf());
    EXPECT_FLOAT_EQ(BackgroundAlpha(), 1);
    // Now 13.4 s since the call and 12.4 s after the text: the dissolve has begun, but the
    // backgrounds are hidden only at 13 s.
    Frames(8, kStep); // past 12 s after the text
    EXPECT_TRUE(menuBackground->activeSelf());
    EXPECT_LT(BackgroundAlpha(), 1) << "the backgrounds are dissolving";
    EXPECT_TRUE(BackgroundsActive());
    // Now 14.6 s since the call, which is 13.6 s after the text.
    Frames(12, kStep); // past 13 s
    for (const auto& b : intro->background) EXPECT_FALSE(b->gameObject().activeSelf());
    EXPECT_EQ(UI::ScreenContainer::Count(), 1) << "still one home screen";
}

TEST_F(OnboardingTest, AnIntroDestroyedWhileItWaitsEndsQuietly) {
    root->SetActive(true);
    Frames(2, kStep);
    intro->ShowOnboardingAnimation();
    // After 2 s the text is over and the long wait is running.
    Frames(20, kStep);
    Eng::Destroy(root);
    // 15 s is more than the rest of the intro would have taken, so a wait that outlived its object
    // would have shown the menu background by now. That background hangs under the canvas and is
    // not destroyed with the intro.
    Frames(150, kStep);
    EXPECT_FALSE(menuBackground->activeSelf());
    EXPECT_EQ(log.Count(Eng::LogType::Error), 0);
}

} // namespace
