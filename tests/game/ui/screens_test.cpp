// The screen stack: push and pop order, the frames between their steps, dropped entries, the
// screens a scene places under its container, and back buttons.
#include "tests/game/ui/UiFixture.h"

#include "src/ui/screens/Screen.h"
#include "src/ui/screens/ScreenContainer.h"

#include "engine/core/Scene.h"

using namespace UiTestSupport;
using namespace MorvaGames::Core::UINavigator;

namespace {

struct ScreenLook {
    std::shared_ptr<AnimationTransition> pushEnter, pushExit, popEnter, popExit;
};

// A screen template: a full-area panel with a canvas group, the Screen and one back button.
void BuildScreen(Eng::GameObject& root, const ScreenLook& look) {
    root.transformAs<Eng::RectTransform>()->SetSizeDelta({1920, 1080});
    root.AddComponent<Eng::CanvasGroup>();
    auto* screen = root.AddComponent<Screen>();
    screen->animationTransition = {look.pushEnter, look.pushExit, look.popEnter, look.popExit};
    screen->btnsBack.emplace_back(MakeButton("Back", root.transform()));
}

void RegisterScreen(const std::string& key, ScreenLook look = {}) {
    Eng::Assets::RegisterTemplateWith<Eng::RectTransform>(key,
                                                          [look](Eng::GameObject& root) { BuildScreen(root, look); });
}

Eng::Button* BackOf(Screen* screen) { return screen->btnsBack.front().get(); }

class ScreensTest : public UiTest {
protected:
    ScreensTest() {
        area = MakeArea("Screens");
        container = area->AddComponent<ScreenContainer>();
    }

    // Pushes and steps until the push has completed.
    Screen* PushNow(const std::string& key) {
        auto push = ScreenContainer::Push(key);
        for (int i = 0; i < 20 && !push.IsCompleted(); ++i) Frame();
        EXPECT_TRUE(push.IsCompletedSuccessfully());
        return push.IsCompletedSuccessfully() ? push.GetResult() : nullptr;
    }
    void PopNow() {
        auto pop = ScreenContainer::Pop();
        for (int i = 0; i < 20 && !pop.IsCompleted(); ++i) Frame();
        EXPECT_TRUE(pop.IsCompletedSuccessfully());
    }
    static Screen* Top() { return ScreenContainer::stackScreen.back().get(); }

    Eng::GameObject* area = nullptr;
    ScreenContainer* container = nullptr;
};

TEST_F(ScreensTest, APushCoversTheTopOnceTheNewScreenIsReadyAndStacksItAfterItsEnter) {
    RegisterScreen("screens_test_a");
    RegisterScreen("screens_test_b", {MakeTransition(1, 1, 1, 1, Pos::RIGHT, Pos::CENTER), MakeTransition(1, 1, 1, 1)});
    Screen* a = PushNow("screens_test_a");
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(ScreenContainer::Count(), 1);

    auto push = ScreenContainer::Push("screens_test_b");
    Frame(); // the template loads; the copy wakes under the container
    ASSERT_EQ(area->transform().childCount(), 2);
    auto* b = area->transform().GetChild(1)->gameObject().GetComponent<Screen>();
    EXPECT_TRUE(a->gameObject().activeSelf());
    Frame(); // b found initialised: a leaves at once
    EXPECT_FALSE(a->gameObject().activeSelf());
    EXPECT_EQ(ScreenContainer::Count(), 1);
    Frame(); // b's enter begins, from just right of the container
    EXPECT_GT(b->transform().localPosition().x, 0.0f);
    EXPECT_EQ(ScreenContainer::Count(), 1) << "the entering screen joins the stack after its enter";
    Frame(); // the enter ends: b is stacked, and Push still waits one frame
    EXPECT_EQ(ScreenContainer::Count(), 2);
    EXPECT_EQ(Top(), b);
    EXPECT_FALSE(push.IsCompleted());
    Frame();
    ASSERT_TRUE(push.IsCompletedSuccessfully());
    EXPECT_EQ(push.GetResult(), b);
    EXPECT_FLOAT_EQ(b->viewCG->alpha(), 1.0f);
}

TEST_F(ScreensTest, ABackButtonUncoversTheScreenBelowAndDestroysTheTopAfterItsExit) {
    RegisterScreen("screens_test_a", {nullptr, nullptr, MakeTransition(0, 1, 1, 1), nullptr});
    RegisterScreen("screens_test_b", {nullptr, nullptr, nullptr, MakeTransition(1, 0, 1, 1)});
    Screen* a = PushNow("screens_test_a");
    Screen* b = PushNow("screens_test_b");
    Eng::Ref<Screen> bRef(b);

    BackOf(b)->Press();
    EXPECT_EQ(ScreenContainer::Count(), 1) << "the top leaves the stack at once";
    EXPECT_TRUE(a->gameObject().activeSelf());
    Frame(); // a is initialised: its enter starts and the pop goes on to b's exit
    EXPECT_GT(a->viewCG->alpha(), 0.0f);
    EXPECT_LT(a->viewCG->alpha(), 1.0f);
    Frame(); // a's enter ends while b's exit begins
    EXPECT_FLOAT_EQ(a->viewCG->alpha(), 1.0f);
    EXPECT_LT(b->viewCG->alpha(), 1.0f);
    EXPECT_TRUE(b->gameObject().activeSelf());
    Frame(); // b's exit ends: deactivated and destroyed in this frame
    EXPECT_FALSE(bRef) << "destroyed once its exit has ended";
    EXPECT_FLOAT_EQ(a->viewCG->alpha(), 1.0f);
    ASSERT_EQ(ScreenContainer::Count(), 1);
    EXPECT_EQ(Top(), a);
    Frame();
    EXPECT_EQ(area->transform().childCount(), 1);
}

TEST_F(ScreensTest, PopOnAnEmptyStackOnlyWaitsOneFrame) {
    auto pop = ScreenContainer::Pop();
    EXPECT_FALSE(pop.IsCompleted());
    Frame();
    EXPECT_TRUE(pop.IsCompletedSuccessfully());
    EXPECT_EQ(ScreenContainer::Count(), 0);
}

TEST_F(ScreensTest, EntriesDestroyedByOtherMeansAreDroppedWithoutTransitions) {
    RegisterScreen("screens_test_a", {nullptr, nullptr, MakeTransition(0, 1, 1, 1), nullptr});
    RegisterScreen("screens_test_b");
    RegisterScreen("screens_test_c");
    Screen* a = PushNow("screens_test_a");
    Screen* b = PushNow("screens_test_b");

    // A destroyed top is dropped by the next push, which plays no exit.
    Eng::Destroy(&b->gameObject());
    Screen* c = PushNow("screens_test_c");
    ASSERT_EQ(ScreenContainer::Count(), 2);
    EXPECT_EQ(ScreenContainer::stackScreen[0].get(), a);
    EXPECT_EQ(Top(), c);
    EXPECT_FALSE(a->gameObject().activeSelf());

    // An uncovered screen that is still active is left as it is: no enter plays.
    a->gameObject().SetActive(true);
    a->viewCG->SetAlpha(0.5f);
    PopNow();
    EXPECT_FLOAT_EQ(a->viewCG->alpha(), 0.5f);
    EXPECT_EQ(ScreenContainer::Count(), 1);

    // An uncovered screen that was destroyed is dropped too.
    Screen* d = PushNow("screens_test_b");
    Eng::Destroy(&a->gameObject());
    Frame();
    PopNow();
    EXPECT_EQ(ScreenContainer::Count(), 0);
    EXPECT_EQ(area->transform().childCount(), 0);
    (void)d;
}

TEST_F(ScreensTest, ATemplateWithoutAScreenStacksNothing) {
    Eng::Assets::RegisterTemplateWith<Eng::RectTransform>(
        "screens_test_plain", [](Eng::GameObject& root) { root.AddComponent<Eng::CanvasGroup>(); });
    RegisterScreen("screens_test_a");
    PushNow("screens_test_a");
    auto push = ScreenContainer::Push("screens_test_plain");
    Frame();
    ASSERT_TRUE(push.IsCompletedSuccessfully());
    EXPECT_EQ(push.GetResult(), nullptr);
    EXPECT_EQ(ScreenContainer::Count(), 1);
    EXPECT_TRUE(Top()->gameObject().activeSelf());
}

TEST_F(ScreensTest, APushOfAnUnknownKeyFailsAndLeavesTheStack) {
    RegisterScreen("screens_test_a");
    PushNow("screens_test_a");
    auto push = ScreenContainer::Push("screens_test_missing");
    Frame();
    EXPECT_TRUE(push.IsFaulted());
    EXPECT_EQ(ScreenContainer::Count(), 1);
}

TEST_F(ScreensTest, APopDuringAPushRemovesTheCoveredScreenAndTheNewOneLandsOnWhatRemains) {
    RegisterScreen("screens_test_a");
    RegisterScreen("screens_test_b");
    RegisterScreen("screens_test_c", {MakeTransition(0, 1, 1, 1), nullptr, nullptr, nullptr});
    Screen* a = PushNow("screens_test_a");
    Eng::Ref<Screen> b = PushNow("screens_test_b");
    auto push = ScreenContainer::Push("screens_test_c");
    Frames(3); // c is entering; b has left
    ASSERT_EQ(ScreenContainer::Count(), 2);
    auto pop = ScreenContainer::Pop(); // takes b, uncovers a
    for (int i = 0; i < 10 && !(push.IsCompleted() && pop.IsCompleted()); ++i) Frame();
    ASSERT_TRUE(push.IsCompletedSuccessfully() && pop.IsCompletedSuccessfully());
    ASSERT_EQ(ScreenContainer::Count(), 2);
    EXPECT_EQ(ScreenContainer::stackScreen[0].get(), a);
    EXPECT_EQ(Top(), push.GetResult());
    EXPECT_FALSE(b);
}

TEST_F(ScreensTest, ABackButtonPopsTheTopWhicheverScreenCarriesIt) {
    RegisterScreen("screens_test_a");
    RegisterScreen("screens_test_b");
    Screen* a = PushNow("screens_test_a");
    Screen* b = PushNow("screens_test_b");
    Eng::Ref<Screen> bRef(b);
    a->gameObject().SetActive(true);
    BackOf(a)->Press();
    Frames(4);
    EXPECT_FALSE(bRef);
    ASSERT_EQ(ScreenContainer::Count(), 1);
    EXPECT_EQ(Top(), a);
}

// A scene whose container holds two placed screens.
class PlacedScreensTest : public UiTest {};

TEST_F(PlacedScreensTest, PlacedScreensStackInChildOrderAndOnlyTheTopStaysActive) {
    auto* area = MakeArea("Screens");
    area->SetActive(false);
    Screen* placed[2];
    for (int i = 0; i < 2; ++i) {
        auto* go = MakeRect(i == 0 ? "A" : "B", &area->transform(), {1920, 1080});
        go->AddComponent<Eng::CanvasGroup>();
        placed[i] = go->AddComponent<Screen>();
        placed[i]->btnsBack.emplace_back(MakeButton("Back", go->transform()));
    }
    area->AddComponent<ScreenContainer>();
    area->SetActive(true);
    Frames(2);
    ASSERT_EQ(ScreenContainer::Count(), 2);
    EXPECT_EQ(ScreenContainer::stackScreen[0].get(), placed[0]);
    EXPECT_EQ(ScreenContainer::stackScreen[1].get(), placed[1]);
    EXPECT_FLOAT_EQ(placed[1]->viewCG->alpha(), 1.0f) << "the top enters";
    // The screen below is put away as a push would leave it, so a back press shows it again.
    EXPECT_FALSE(placed[0]->gameObject().activeSelf());
    BackOf(placed[1])->Press();
    Frames(3);
    EXPECT_TRUE(placed[0]->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(placed[0]->viewCG->alpha(), 1.0f);
    EXPECT_EQ(ScreenContainer::Count(), 1);
}

TEST_F(PlacedScreensTest, AContainerTakesItsScreensAlongWhenItsSceneGoesAndTheNextSceneStartsAfresh) {
    RegisterScreen("screens_test_a", {nullptr, nullptr, nullptr, MakeTransition(1, 0, 1, 1)});
    Eng::SceneManager::RegisterScene("ScreensTestNext", [](Eng::Scene&) {
        Eng::GameObject* c = Eng::CreateUIObject("Canvas");
        c->AddComponent<Eng::Canvas>();
        MakeRect("NextScreens", &c->transform(), {1920, 1080})->AddComponent<ScreenContainer>();
    });
    MakeArea("Screens")->AddComponent<ScreenContainer>();
    auto first = ScreenContainer::Push("screens_test_a");
    Frames(4);
    auto second = ScreenContainer::Push("screens_test_a");
    Frames(4);
    ASSERT_EQ(ScreenContainer::Count(), 2);
    Eng::Ref<Screen> top = ScreenContainer::stackScreen.back();
    auto pop = ScreenContainer::Pop(); // still playing its exit when the scene goes
    Frame();
    auto load = Eng::SceneManager::LoadSceneAsync("ScreensTestNext");
    Frames(2);
    EXPECT_TRUE(load.IsDone());
    EXPECT_FALSE(top);
    EXPECT_EQ(ScreenContainer::Count(), 0);
    ASSERT_NE(ScreenContainer::Container.get(), nullptr);
    EXPECT_EQ(ScreenContainer::Container->gameObject().name(), "NextScreens");
    Frames(3);
    EXPECT_TRUE(pop.IsCompleted());
    EXPECT_EQ(ScreenContainer::Count(), 0);
    Screen* fresh = nullptr;
    auto push = ScreenContainer::Push("screens_test_a");
    Frames(4);
    ASSERT_TRUE(push.IsCompletedSuccessfully());
    fresh = push.GetResult();
    EXPECT_EQ(fresh->transform().parent()->gameObject().name(), "NextScreens");
    EXPECT_EQ(ScreenContainer::Count(), 1);
}

} // namespace
