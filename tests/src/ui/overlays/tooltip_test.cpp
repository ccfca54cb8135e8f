// Tooltips: placement beside their rectangle, one at a time with requests queued, closed by the
// next press anywhere; and the busy overlay.
#include "src/ui/overlays/ApplicationMonitor.h"
#include "src/ui/overlays/TooltipContainer.h"
#include "tests/support/UiViewTemplates.h"
#include "tests/support/UiWidgetFixture.h"

#include "engine/assets/Assets.h"

#include <string>

using namespace MorvaGames::Core::UINavigator;

namespace {

// Exercises the tooltip service and the busy overlay by stepping frames and simulating presses.
// Tooltip tests register one template, ask for it through the static Show and read the open one
// from the single current slot. A press starts the hide, and once that ends the slot is free for
// the next queued request. The placement rule is also checked by itself, as a plain function of
// position and sizes. The busy overlay uses no template: its test wires a monitor by hand and
// times its fade.
constexpr const char* kTooltip = "test_tooltip";
constexpr float kDt = 0.125f;

class TooltipTest : public UiTesting::UiWidgetTest {
protected:
    void SetUp() override {
        UiWidgetTest::SetUp();
        Eng::Assets::RegisterTemplateWith<Eng::RectTransform>(kTooltip, [](Eng::GameObject& root) {
            // The same 200 x 100 size is used in the placement table, so the spawned tooltip can
            // be compared with the computed offsets.
            root.transformAs<Eng::RectTransform>()->SetSizeDelta({200, 100});
            root.AddComponent<Eng::CanvasGroup>();
            auto* tip = root.AddComponent<Tooltip>();
            tip->contentTxt = Eng::CreateUIObject("text", &root.transform())->AddComponent<Eng::Text>();
            tip->animationTransition.ShowAnimation = UiTesting::Fade(0, 1, 0.25f);
            // A slow hide, so that presses can come while it runs.
            tip->animationTransition.HideAnimation = UiTesting::Fade(1, 0, 1.0f);
        });
        // The container must exist before a test calls the static functions, since nothing else in
        // the fixture provides one.
        Panel("tooltips", {960, 540}, {1920, 1080})->AddComponent<TooltipContainer>();
        anchor = Panel("info button", {400, 300}, {300, 100})->transformAs<Eng::RectTransform>();
    }
    // An open tooltip is closed and its request ends, so that no routine is left waiting.
    void TearDown() override {
        // Closing one tooltip can let a queued request open the next, so the close is repeated, at
        // most three times. Twelve frames are 1.5 s, enough for the one-second hide and for a
        // successor to appear.
        for (int i = 0; i < 3 && TooltipContainer::CurrentTooltip(); ++i) {
            TooltipContainer::CloseTooltipAsync().Forget();
            Step(12);
        }
        Step(2);
    }
    // At 0.125 s a frame, the show takes two frames and the hide eight.
    void Step(int n = 1) { Frames(n, kDt); }
    // The default point lies far from the anchor and from a tooltip placed beside it, so it counts
    // as a press elsewhere.
    void PressAnywhere(Eng::Vec2 at = {1800, 1000}) { Tap(at); }

    Eng::RectTransform* anchor = nullptr;
};

TEST_F(TooltipTest, PlacesBesideItsRectangleByTheEightPositions) {
    struct Case {
        TooltipPosition position;
        Eng::Vec2 expected;
    };
    // Parent 300 x 100, tooltip 200 x 100: sideways 150 + 100, up and down 50 + 50.
    const Case cases[] = {{TooltipPosition::TOP, {0, 100}},         {TooltipPosition::BOTTOM, {0, -100}},
                          {TooltipPosition::LEFT, {-250, 0}},       {TooltipPosition::RIGHT, {250, 0}},
                          {TooltipPosition::TOPLEFT, {-250, 100}},  {TooltipPosition::TOPRIGHT, {250, 100}},
                          {TooltipPosition::BOTTOMLEFT, {-250, -100}}, {TooltipPosition::BOTTOMRIGHT, {250, -100}},
                          {static_cast<TooltipPosition>(42), {0, 0}}};
    // Nine rows for eight positions: the last casts 42, which is none of them, and expects no
    // offset at all.
    for (const auto& c : cases) {
        Eng::Vec2 p = TooltipContainer::PlaceBeside(c.position, {300, 100}, {200, 100});
        EXPECT_EQ(p.x, c.expected.x) << static_cast<int>(c.position);
        EXPECT_EQ(p.y, c.expected.y) << static_cast<int>(c.position);
    }

    auto task = TooltipContainer::Show(kTooltip, "Range 5 km", anchor, TooltipPosition::RIGHT, {5, -3});
    Step(5);
    Tooltip* tip = TooltipContainer::CurrentTooltip();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->contentTxt->text(), "Range 5 km");
    EXPECT_EQ(tip->transform().parent(), anchor);
    Eng::Vec3 local = tip->transform().localPosition();
    // RIGHT gives 150 + 100 = 250, and the caller's own offset of 5 and -3 is added on top.
    EXPECT_FLOAT_EQ(local.x, 255);
    EXPECT_FLOAT_EQ(local.y, -3);
    EXPECT_FLOAT_EQ(tip->viewCG->alpha(), 1.0f);
}

TEST_F(TooltipTest, ARequestWaitsForTheOpenTooltipWhichThePressAnywhereCloses) {
    auto first = TooltipContainer::Show(kTooltip, "first", anchor, TooltipPosition::TOP);
    Step(5);
    // A Ref turns false once its object is destroyed, which is how the release is checked below; a
    // raw pointer could not tell.
    Eng::Ref<Tooltip> one = TooltipContainer::CurrentTooltip();
    ASSERT_TRUE(one);
    auto second = TooltipContainer::Show(kTooltip, "second", anchor, TooltipPosition::TOP);
    Step(5);
    EXPECT_EQ(TooltipContainer::CurrentTooltip(), one.get()) << "the second waits";
    // One child means that the waiting request has not even spawned its tooltip, rather than
    // spawned it hidden.
    EXPECT_EQ(anchor->childCount(), 1);

    PressAnywhere({one->transform().position().x, one->transform().position().y});  // on the tooltip itself
    // Eight frames of 0.125 s make up the hide; the three after them let the slot pass to the
    // second request.
    Step(8);  // its one-second hide
    Step(3);
    EXPECT_FALSE(one);
    EXPECT_TRUE(first.IsCompletedSuccessfully());
    ASSERT_NE(TooltipContainer::CurrentTooltip(), nullptr);
    EXPECT_EQ(TooltipContainer::CurrentTooltip()->contentTxt->text(), "second");
    // The task of a Show stays open as long as its tooltip does, not just until it has appeared.
    EXPECT_FALSE(second.IsCompleted());

    PressAnywhere();
    Step(11);
    EXPECT_EQ(TooltipContainer::CurrentTooltip(), nullptr);
    EXPECT_TRUE(second.IsCompletedSuccessfully());
    EXPECT_EQ(anchor->childCount(), 0);
}

// Every press during a close used to start a close of its own: the hide restarted, and the late
// close could clear the next tooltip from the slot, leaving it open for good.
TEST_F(TooltipTest, PressesDuringTheHideStartNoSecondCloseAndTheNextTooltipStaysClosable) {
    TooltipContainer::Show(kTooltip, "first", anchor, TooltipPosition::TOP).Forget();
    Step(5);
    Eng::Ref<Tooltip> one = TooltipContainer::CurrentTooltip();
    ASSERT_TRUE(one);
    // The queued request supplies a next tooltip, the one that a stray second close would wrongly
    // remove.
    auto second = TooltipContainer::Show(kTooltip, "second", anchor, TooltipPosition::TOP);

    PressAnywhere();
    // Three of the hide's eight frames, so the next press falls well inside it.
    Step(3);
    const float midway = one->viewCG->alpha();
    ASSERT_LT(midway, 1.0f);
    PressAnywhere();  // during the hide
    Step();
    // A restarted hide would fade from 1 again and stand above the earlier value.
    EXPECT_LT(one->viewCG->alpha(), midway) << "the hide goes on, it does not start again";
    Step(7);
    EXPECT_FALSE(one);
    Eng::Ref<Tooltip> two = TooltipContainer::CurrentTooltip();
    ASSERT_TRUE(two);
    // A full hide length passes with the second tooltip open, time enough for a close begun by the
    // press during the first hide to run out and show its effect.
    Step(8);
    EXPECT_EQ(TooltipContainer::CurrentTooltip(), two.get()) << "no late close empties the slot";

    PressAnywhere();
    Step(12);
    EXPECT_FALSE(two);
    EXPECT_TRUE(second.IsCompletedSuccessfully());
}

TEST_F(TooltipTest, CloseWithNoTooltipOpenDoesNothingAndATemplateWithoutATooltipShowsNothing) {
    // No frame is stepped before the check: with an empty slot the close is finished on return.
    auto close = TooltipContainer::CloseTooltipAsync();
    EXPECT_TRUE(close.IsCompletedSuccessfully());
    Eng::Assets::RegisterTemplateWith<Eng::RectTransform>("test_not_a_tooltip", [](Eng::GameObject& root) {
        root.AddComponent<Eng::CanvasGroup>();
    });
    auto task = TooltipContainer::Show("test_not_a_tooltip", "x", anchor, TooltipPosition::TOP);
    Step(3);
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    // The slot has to stay empty here, because a later request waits for as long as it is taken.
    EXPECT_EQ(TooltipContainer::CurrentTooltip(), nullptr);
}

TEST_F(TooltipTest, TheBusyOverlayFadesInWithItsTextAndOutBeforeItIsHidden) {
    Eng::GameObject* go = Panel("monitor", {960, 540}, {1920, 1080});
    // Kept inactive while the fields are wired; the activation below is what hides the panel and
    // sets its alpha to 0.
    go->SetActive(false);
    auto* monitor = go->AddComponent<ApplicationMonitor>();
    Eng::GameObject* panel = Panel("busy", {960, 540}, {1920, 1080}, &go->transform());
    monitor->loadingOverlay = panel->AddComponent<Eng::CanvasGroup>();
    monitor->txtContentLoading = Eng::CreateUIObject("text", &panel->transform())->AddComponent<Eng::Text>();
    go->SetActive(true);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FLOAT_EQ(monitor->loadingOverlay->alpha(), 0.0f);

    ApplicationMonitor::Processing(true, "Saving").Forget();
    // Checked before any frame runs: the panel and its text are set within the call, and only the
    // fade takes time.
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(monitor->txtContentLoading->text(), "Saving");
    Frames(10, 0.02f);  // 0.2 s: the 0.16 s fade has ended
    EXPECT_FLOAT_EQ(monitor->loadingOverlay->alpha(), 1.0f);

    auto hide = ApplicationMonitor::Processing(false, "");
    // Frames of 0.02 s are fine enough to bracket the 0.16 s fade: 0.14 s is still inside it, and
    // two more frames make 0.18 s, just past it.
    Frames(7, 0.02f);  // 0.14 s
    EXPECT_TRUE(panel->activeSelf());
    Frames(2, 0.02f);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(hide.IsCompletedSuccessfully());
}

} // namespace
