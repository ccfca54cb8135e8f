// The toast services: one tracked toast that gives way or cuts the current one short, the stay
// in whole milliseconds of game time, and toasts that do not interact.
#include "src/ui/overlays/MonoToast.h"
#include "src/ui/overlays/OverloadToastContainer.h"
#include "tests/support/UiViewTemplates.h"
#include "tests/support/UiWidgetFixture.h"

#include "engine/assets/Assets.h"

#include <string>
#include <vector>

using namespace MorvaGames::Core::UINavigator;

namespace {

constexpr const char* kToast = "test_toast";
// Frames of 0.125 s: the 0.25 s show and hide take two frames each.
constexpr float kDt = 0.125f;

class ToastTest : public UiTesting::UiWidgetTest {
protected:
    void SetUp() override {
        UiWidgetTest::SetUp();
        Eng::Assets::RegisterTemplateWith<Eng::RectTransform>(kToast, [](Eng::GameObject& root) {
            root.AddComponent<Eng::CanvasGroup>();
            auto* toast = root.AddComponent<Toast>();
            toast->contentTxt = Eng::CreateUIObject("text", &root.transform())->AddComponent<Eng::Text>();
            toast->animationTransition.ShowAnimation = UiTesting::Fade(0, 1, 0.25f);
            toast->animationTransition.HideAnimation = UiTesting::Fade(1, 0, 0.25f);
        });
        Eng::GameObject* go = Panel("toasts", {960, 900}, {800, 100});
        go->AddComponent<MonoToast>();
        toasts = go;
    }
    // Toasts still showing run out, so that no routine is left waiting.
    void TearDown() override { Step(80); }
    void Step(int n = 1) { Frames(n, kDt); }

    // The toasts under the container, by text.
    std::vector<std::string> Shown() const {
        std::vector<std::string> out;
        for (auto* child : toasts->transform().children())
            if (auto* t = child->gameObject().GetComponent<Toast>()) out.push_back(t->contentTxt->text());
        return out;
    }
    Toast* Current() const { return MonoToast::CurrentToast(); }

    Eng::GameObject* toasts = nullptr;
};

using Lines = std::vector<std::string>;

TEST_F(ToastTest, ShowsForItsStayThenHidesAndReleases) {
    auto task = MonoToast::ShowToast(kToast, "hello", 1.25f);
    Step();  // spawned
    ASSERT_NE(Current(), nullptr);
    EXPECT_EQ(Current()->transform().parent(), &toasts->transform()) << "no parent: under the container";
    Eng::Ref<Toast> toast = Current();
    Step(2);  // shown
    EXPECT_FLOAT_EQ(toast->viewCG->alpha(), 1.0f);
    // 1.25 s is 1250 ms: ten frames of stay, then the hide.
    Step(10);
    EXPECT_FLOAT_EQ(toast->viewCG->alpha(), 1.0f);
    Step();
    EXPECT_LT(toast->viewCG->alpha(), 1.0f) << "the hide began";
    Step();
    EXPECT_FALSE(toast) << "released at the end of its hide";
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(Current(), nullptr);
}

TEST_F(ToastTest, AStayBelowOneMillisecondIsNoStay) {
    auto task = MonoToast::ShowToast(kToast, "blink", 0.0005f);
    Step(3);  // spawned and shown
    Eng::Ref<Toast> toast = Current();
    ASSERT_TRUE(toast);
    Step();  // the 0 ms stay ends in the next pass; the hide waits one more for its view
    EXPECT_FLOAT_EQ(toast->viewCG->alpha(), 1.0f);
    Step();
    EXPECT_LT(toast->viewCG->alpha(), 1.0f);
    Step();
    EXPECT_FALSE(toast);
}

TEST_F(ToastTest, ARequestWhileTheToastIsAppearingIsDropped) {
    MonoToast::ShowToast(kToast, "first", 2).Forget();
    Step(2);  // in its show transition
    auto second = MonoToast::ShowToast(kToast, "second", 2);
    EXPECT_TRUE(second.IsCompletedSuccessfully()) << "dropped at once";
    Step(4);
    EXPECT_EQ(Shown(), Lines{"first"});
}

TEST_F(ToastTest, ARequestWhileTheToastIsShownCutsItShortAndShowsItsOwn) {
    auto first = MonoToast::ShowToast(kToast, "first", 5);
    Step(4);  // shown, in its stay
    Eng::Ref<Toast> old = Current();
    auto second = MonoToast::ShowToast(kToast, "second", 5);
    Step();  // the first request's stay ends as cancelled; the old toast is hiding
    EXPECT_TRUE(first.IsCanceled());
    EXPECT_LT(old->viewCG->alpha(), 1.0f);
    Step(2);  // hidden and released; the new toast is spawning
    EXPECT_FALSE(old);
    Step();
    EXPECT_EQ(Shown(), Lines{"second"});
    Step(50);
    EXPECT_TRUE(Shown().empty());
    EXPECT_TRUE(second.IsCompletedSuccessfully());
}

TEST_F(ToastTest, ARequestDuringTheFinalHidePlaysTheHideAgainThenShowsItsOwnToast) {
    auto first = MonoToast::ShowToast(kToast, "first", 0.25f);
    Step(3 + 2);  // shown, then two frames of stay
    Step();       // the hide has begun
    Eng::Ref<Toast> old = Current();
    ASSERT_TRUE(old);
    ASSERT_LT(old->viewCG->alpha(), 1.0f);
    auto second = MonoToast::ShowToast(kToast, "second", 0.25f);
    Step(3);
    EXPECT_FALSE(old);
    EXPECT_TRUE(first.IsCompleted());
    Step(2);
    EXPECT_EQ(Shown(), Lines{"second"}) << "the new toast appears";
    Step(8);
    EXPECT_TRUE(Shown().empty());
    EXPECT_TRUE(second.IsCompletedSuccessfully());
}

// Two requests spawning at once (a load still running): every toast is hidden and released.
TEST_F(ToastTest, OverlappingSpawnsEachEndHiddenAndReleased) {
    Eng::Assets::SetLoadFrames(3);
    MonoToast::ShowToast(kToast, "slow", 1).Forget();
    Step();
    Eng::Assets::SetLoadFrames(1);
    MonoToast::ShowToast(kToast, "fast", 1).Forget();
    Step(3);
    Step(40);
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(Current(), nullptr);
}

TEST_F(ToastTest, TheOtherServiceShowsEveryRequestSideBySide) {
    Eng::GameObject* go = Panel("overload", {960, 200}, {800, 100});
    auto* overload = go->AddComponent<OverloadToastContainer>();
    EXPECT_EQ(overload->Container.get(), overload);
    overload->ShowToast(kToast, "a", 1).Forget();
    Step(2);
    overload->ShowToast(kToast, "b", 1).Forget();
    Step(3);
    std::vector<std::string> texts;
    for (auto* child : go->transform().children()) texts.push_back(child->gameObject().GetComponent<Toast>()->contentTxt->text());
    EXPECT_EQ(texts, (Lines{"a", "b"}));
    Step(20);
    EXPECT_EQ(go->transform().childCount(), 0);
}

} // namespace
