// Views and their transitions: places, the two forms of a transition, the show, hide, enter and
// exit operations, and the wait for initialisation.
#include "tests/game/ui/UiFixture.h"

#include "src/ui/screens/Screen.h"
#include "src/ui/screens/ScreenContainer.h"
#include "src/ui/views/EView.h"
#include "src/ui/views/ScreenView.h"

#include "engine/tasks/Scheduler.h"

#include <functional>

using namespace UiTestSupport;
using namespace MorvaGames::Core::UINavigator;
using Eng::Vec2;
using Eng::Vec3;

namespace {

// Compares each component within 1e-4, because stepped transitions gather rounding error. The
// checks are not fatal, so one call can report several wrong components.
void ExpectVec(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// A view that holds itself uninitialised until released.
class LateView : public EView {
public:
    Eng::CompletionSource<> ready;
    // The base initialisation runs only after ready completes, so the view reports itself
    // uninitialised until a test releases it.
    Eng::Task<void> Initialize() override {
        Eng::Task<void> wait = ready.GetTask();
        co_await wait;
        co_await EView::Initialize();
    }

protected:
    void OnDestroy() override {
        EView::OnDestroy();
        // Ends a wait that no test released, so the coroutine is not left suspended on a destroyed
        // view. The Try form matters because a test may have completed the source already, and
        // then this changes nothing.
        ready.TrySetCanceled();
    }
};

class ViewsTest : public UiTest {
protected:
    // A view object of `size` under `parent` with a canvas group and the view component V.
    template <class V>
    V* MakeView(const std::string& name, Eng::Transform* parent, Vec2 size = {400, 200}) {
        Eng::GameObject* go = MakeRect(name, parent, size);
        // The canvas group goes on before the view, because the view wakes inside AddComponent and
        // sets the alpha of its group there.
        go->AddComponent<Eng::CanvasGroup>();
        return go->AddComponent<V>();
    }
};

TEST_F(ViewsTest, GetPositionPlacesJustOutsideEachEdgeFromTheSizesAlone) {
    auto* target = MakeRect("target", &canvas->transform(), {400, 200});
    auto* container = MakeRect("container", &canvas->transform(), {1080, 1920});
    // Positions of the rectangles play no part.
    target->transformAs<Eng::RectTransform>()->SetAnchoredPosition({333, -77});
    auto* t = target->transformAs<Eng::RectTransform>();
    auto* c = container->transformAs<Eng::RectTransform>();
    // Along the chosen axis the expected distance is half the target plus half the container, then
    // the offset is added. TOP gives 1920/2 + 200/2 + 10 = 1070, LEFT gives -(1080/2 + 400/2) =
    // -740 and RIGHT gives 740 + 5 = 745. CENTER gives the offset alone, and so does the value 7,
    // which names no place.
    struct Case {
        Pos position;
        Vec3 offset;
        Vec3 expected;
    } cases[] = {
        {Pos::TOP, {0, 10, 0}, {0, 1070, 0}},
        {Pos::BOTTOM, {0, 0, 0}, {0, -1060, 0}},
        {Pos::LEFT, {0, 0, 0}, {-740, 0, 0}},
        {Pos::RIGHT, {5, 5, 5}, {745, 5, 5}},
        {Pos::CENTER, {3, 4, 0}, {3, 4, 0}},
        {static_cast<Pos>(7), {1, 0, 0}, {1, 0, 0}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.position));
        ExpectVec(AnimationTransition::GetPosition(k.position, t, c, k.offset), k.expected);
    }
    // CENTER reads neither rectangle.
    ExpectVec(AnimationTransition::GetPosition(Pos::CENTER, nullptr, nullptr, {1, 2, 3}), {1, 2, 3});
}

TEST_F(ViewsTest, ContainerFormSetsTheBeforeStateAtOnceAndCompletesWithTheMove) {
    auto* area = MakeArea("area");
    auto* go = MakeRect("view", &area->transform(), {400, 200});
    auto* group = go->AddComponent<Eng::CanvasGroup>();
    // With these arguments the alpha runs from 0.2 to 0.8, the scale from 0.5 to 1, and the view
    // moves from the right edge to the centre. The move takes two frames.
    auto t = MakeTransition(0.2f, 0.8f, 0.5f, 1.0f, Pos::RIGHT, Pos::CENTER);
    t->offsetBefore = {0, 10, 0};
    t->offsetAfter = {0, -20, 0};

    auto run = t->Excute(group, area->transformAs<Eng::RectTransform>());
    // Checked before any frame, so the starting alpha, scale and place must be set inside the
    // call. The x of 1160 is half the view's width plus half the area's, 200 + 960.
    EXPECT_FLOAT_EQ(group->alpha(), 0.2f);
    ExpectVec(go->transform().localScale(), {0.5f, 0.5f, 0.5f});
    ExpectVec(go->transform().localPosition(), {200 + 960, 10, 0});
    Frame();
    EXPECT_FALSE(run.IsCompleted());
    // One of the two frames has passed, so the linear fade is halfway: 0.2 + 0.6 / 2 = 0.5.
    EXPECT_NEAR(group->alpha(), 0.5f, 1e-4f);
    Frame();
    ASSERT_TRUE(run.IsCompletedSuccessfully());
    EXPECT_FLOAT_EQ(group->alpha(), 0.8f);
    ExpectVec(go->transform().localScale(), {1, 1, 1});
    // CENTER adds nothing, so the move ends exactly at offsetAfter.
    ExpectVec(go->transform().localPosition(), {0, -20, 0});
}

TEST_F(ViewsTest, ContainerFormWithoutAContainerMeasuresAgainstTheTargetItself) {
    auto* view = MakeView<EView>("toast", &canvas->transform(), {300, 120});
    // Measured against itself, the view starts 120/2 + 120/2 = 120 above the origin, plus 5 from
    // the offset. Halfway down from 125 is the 62.5 checked after the first frame.
    auto t = MakeTransition(0, 1, 1, 1, Pos::TOP, Pos::CENTER);
    t->offsetBefore = {0, 5, 0};
    view->animationTransition.ShowAnimation = t;
    auto show = view->OnShow();
    Frame(); // the initialisation check, then the transition starts in this frame
    // One own height above the parent's origin, then one frame of the linear move.
    ExpectVec(view->transform().localPosition(), {0, (120 + 5) / 2.0f, 0});
    Frame();
    EXPECT_TRUE(show.IsCompletedSuccessfully());
}

TEST_F(ViewsTest, PositionFormPlacesAtZeroDepthNeverMovesAndCompletesWithTheScale) {
    auto* area = MakeArea("area");
    // Moves the parent off the origin so that local and world coordinates differ: local (30, 40)
    // is world (130, 90).
    area->transform().SetPosition({100, 50, 0});
    auto* go = MakeRect("tip", &area->transform(), {100, 100});
    auto* group = go->AddComponent<Eng::CanvasGroup>();
    auto t = MakeTransition(0, 1, 0, 1, Pos::LEFT, Pos::RIGHT);
    // A large offset that would show at once if this form used the transition's places or offsets;
    // the position checks after the run prove that it does not.
    t->offsetAfter = {500, 500, 500};

    // Starts at depth 9 so that the reset of z to 0 can be seen.
    go->transform().SetLocalPosition({1, 2, 9});
    auto local = t->Excute(group, Vec2{30, 40}, true);
    ExpectVec(go->transform().localPosition(), {30, 40, 0});
    Frames(2);
    EXPECT_TRUE(local.IsCompletedSuccessfully());
    ExpectVec(go->transform().localPosition(), {30, 40, 0});
    ExpectVec(go->transform().localScale(), {1, 1, 1});

    // The same point is now given in world coordinates, with the flag false. The local position
    // must come out as before, since 130 - 100 = 30 and 90 - 50 = 40.
    auto world = t->Excute(group, Vec2{130, 90}, false);
    ExpectVec(go->transform().position(), {130, 90, 0});
    ExpectVec(go->transform().localPosition(), {30, 40, 0});
    Frame();
    EXPECT_FALSE(world.IsCompleted());
    Frame();
    EXPECT_TRUE(world.IsCompletedSuccessfully());
    ExpectVec(go->transform().position(), {130, 90, 0});
}

TEST_F(ViewsTest, AViewWakesTransparentAndADefaultTransitionLeavesItInvisible) {
    auto* go = MakeRect("view", &canvas->transform(), {100, 100});
    // The alpha is raised to 1 first, so the 0 read below can only have been set by the view as it
    // wakes.
    go->AddComponent<Eng::CanvasGroup>()->SetAlpha(1.0f);
    auto* view = go->AddComponent<EView>();
    EXPECT_FLOAT_EQ(view->viewCG->alpha(), 0.0f);
    EXPECT_TRUE(view->IsInitalized());

    view->animationTransition.ShowAnimation = std::make_shared<AnimationTransition>();
    auto show = view->OnShow();
    Frames(2);
    EXPECT_FALSE(show.IsCompleted());
    Frame(); // 0.15 s at the declared defaults: the third frame of the fade

    EXPECT_TRUE(show.IsCompletedSuccessfully());
    EXPECT_FLOAT_EQ(view->viewCG->alpha(), 1.0f);
    // The fade did reach full alpha; what keeps the view invisible is the default final scale of
    // zero.
    ExpectVec(go->transform().localScale(), {0, 0, 0});
}

TEST_F(ViewsTest, ShowWaitsForAnInitialiseThatTheViewHoldsBack) {
    auto* view = MakeView<LateView>("late", &canvas->transform());
    EXPECT_FALSE(view->IsInitalized());
    auto show = view->OnShow();
    Frames(3);
    EXPECT_FALSE(show.IsCompleted());
    EXPECT_FLOAT_EQ(view->viewCG->alpha(), 0.0f);
    // Completing the source resumes the waiting initialisation inside this call, so the view is
    // initialised on the next line. The pending show only checks again once per frame and
    // therefore still lags behind.
    view->ready.TrySetResult();
    EXPECT_TRUE(view->IsInitalized());
    EXPECT_FALSE(show.IsCompleted()); // looked at again in the next frame
    Frame();
    EXPECT_TRUE(show.IsCompletedSuccessfully());
    // No show transition is set, so the view goes straight to full alpha in the frame that sees it
    // initialised.
    EXPECT_FLOAT_EQ(view->viewCG->alpha(), 1.0f);
}

TEST_F(ViewsTest, AnOperationOnAViewDestroyedBeforeItInitialisedEndsQuietly) {
    auto* view = MakeView<LateView>("late", &canvas->transform());
    auto show = view->OnShow();
    // Destroying the view cancels its held initialisation while the show is still waiting. The
    // show must end as cancelled, not faulted, and must log nothing.
    Eng::Destroy(&view->gameObject());
    Frames(2);
    EXPECT_TRUE(show.IsCanceled());
    EXPECT_EQ(log.Count(Eng::LogType::Error), 0);
}

// The eleven operations: slot set or empty, the active flag before and after, whether the task
// waits for its transition, and the state it leaves.
enum class Op { Show, ShowAt, Hide, HideAt, PushEnter, PushEnterAt, PushExit, PopEnter, PopEnterAt, PopExit, PopExitAt };

// One row of the table. Four differences are easy to miss there: OnPushEnter without a position
// leaves an inactive screen inactive, while its position form activates it; neither hide form
// deactivates the view; an empty slot leaves the state untouched for the plain hide and exits; the
// position forms of hide and pop exit instead set scale 0 and alpha 1.
struct OpCase {
    const char* name;
    Op op;
    bool slotSet;
    bool activeBefore;
    bool activeAfter;
    // False for a set slot means the transition is started but not awaited, as with OnPushExit and
    // the plain OnPopEnter. The task then completes in the first frame while the transition runs
    // on.
    bool waitsForTransition;
    float scale; // final uniform scale
    float alpha;
};

// Before each call the view sits at scale 0.3 and alpha 0.4, so "unchanged" is visible; a set
// slot plays alpha 0.2 -> 0.6 and scale 0.5 -> 0.75.
const OpCase kOpCases[] = {
    {"OnShow", Op::Show, true, true, true, true, 0.75f, 0.6f},
    {"OnShow empty", Op::Show, false, true, true, false, 1, 1},
    {"OnShow(pos)", Op::ShowAt, true, true, true, true, 0.75f, 0.6f},
    {"OnShow(pos) empty", Op::ShowAt, false, true, true, false, 1, 1},
    {"OnHide", Op::Hide, true, true, true, true, 0.75f, 0.6f},
    {"OnHide empty", Op::Hide, false, true, true, false, 0.3f, 0.4f},
    {"OnHide(pos)", Op::HideAt, true, true, true, true, 0.75f, 0.6f},
    {"OnHide(pos) empty", Op::HideAt, false, true, true, false, 0, 1},
    {"OnPushEnter", Op::PushEnter, true, false, false, true, 0.75f, 0.6f},
    {"OnPushEnter empty", Op::PushEnter, false, false, false, false, 1, 1},
    {"OnPushEnter(pos)", Op::PushEnterAt, true, false, true, true, 0.75f, 0.6f},
    {"OnPushEnter(pos) empty", Op::PushEnterAt, false, false, true, false, 1, 1},
    {"OnPushExit", Op::PushExit, true, true, false, false, 0.75f, 0.6f},
    {"OnPushExit empty", Op::PushExit, false, true, false, false, 0.3f, 0.4f},
    {"OnPopEnter", Op::PopEnter, true, false, true, false, 0.75f, 0.6f},
    {"OnPopEnter empty", Op::PopEnter, false, false, true, false, 1, 1},
    {"OnPopEnter(pos)", Op::PopEnterAt, true, false, true, true, 0.75f, 0.6f},
    {"OnPopEnter(pos) empty", Op::PopEnterAt, false, false, true, false, 1, 1},
    {"OnPopExit", Op::PopExit, true, true, false, true, 0.75f, 0.6f},
    {"OnPopExit empty", Op::PopExit, false, true, false, false, 0.3f, 0.4f},
    {"OnPopExit(pos)", Op::PopExitAt, true, true, false, true, 0.75f, 0.6f},
    {"OnPopExit(pos) empty", Op::PopExitAt, false, true, false, false, 0, 1},
};

TEST_F(ViewsTest, EachOperationFollowsItsRow) {
    auto* area = MakeArea("screens");
    area->AddComponent<ScreenContainer>();
    // Active from the start, so it is already initialised when the push exit rows wait for it.
    auto* entering = MakeView<Screen>("entering", &canvas->transform());
    for (const OpCase& k : kOpCases) {
        SCOPED_TRACE(k.name);
        const bool element = k.op == Op::Show || k.op == Op::ShowAt || k.op == Op::Hide || k.op == Op::HideAt;
        UIView* view = element ? static_cast<UIView*>(MakeView<EView>("element", &canvas->transform()))
                               : static_cast<UIView*>(MakeView<ScreenView>("screen", &area->transform()));
        auto t = k.slotSet ? MakeTransition(0.2f, 0.6f, 0.5f, 0.75f) : nullptr;
        auto* e = dynamic_cast<EView*>(view);
        auto* s = dynamic_cast<ScreenView*>(view);
        // Every slot gets the same transition, so a row need not know which slot its operation
        // reads.
        if (e) e->animationTransition = {t, t};
        if (s) s->animationTransition = {t, t, t, t};
        // Set after the view has woken, because waking puts the alpha at 0 and would overwrite the
        // value.
        view->transform().SetLocalScale({0.3f, 0.3f, 0.3f});
        view->viewCG->SetAlpha(0.4f);
        // Comes after the component was added to an active object, so the view is already
        // initialised even in rows that start inactive.
        view->gameObject().SetActive(k.activeBefore);

        const Vec2 at{10, 20};
        Eng::Task<void> run;
        switch (k.op) {
        case Op::Show: run = e->OnShow(); break;
        case Op::ShowAt: run = e->OnShow(at, true); break;
        case Op::Hide: run = e->OnHide(); break;
        case Op::HideAt: run = e->OnHide(at, true); break;
        case Op::PushEnter: run = s->OnPushEnter(); break;
        case Op::PushEnterAt: run = s->OnPushEnter(at, true); break;
        case Op::PushExit: run = s->OnPushExit(entering); break;
        case Op::PopEnter: run = s->OnPopEnter(); break;
        case Op::PopEnterAt: run = s->OnPopEnter(at, true); break;
        case Op::PopExit: run = s->OnPopExit(); break;
        case Op::PopExitAt: run = s->OnPopExit(at, true); break;
        }
        EXPECT_FALSE(run.IsCompleted()) << "every operation waits for the initialisation check";
        Frame();
        // This one frame covers both the initialisation check and the first step of a transition.
        // Operations without a transition to wait for are finished by now; the others need the
        // second frame.
        EXPECT_EQ(run.IsCompleted(), !k.waitsForTransition);
        Frame();
        EXPECT_TRUE(run.IsCompletedSuccessfully());
        EXPECT_EQ(view->gameObject().activeSelf(), k.activeAfter);
        // Read after the second frame, when a set slot has reached its end values even if its task
        // did not wait for them.
        ExpectVec(view->transform().localScale(), {k.scale, k.scale, k.scale});
        EXPECT_NEAR(view->viewCG->alpha(), k.alpha, 1e-4f);
        Eng::Destroy(&view->gameObject());
        // Lets the destruction take effect before the next row builds its own view.
        Frame();
    }
}

TEST_F(ViewsTest, PushExitWaitsForTheEnteringScreenAndDeactivatesInThatFrame) {
    auto* area = MakeArea("screens");
    area->AddComponent<ScreenContainer>();
    auto* leaving = MakeView<ScreenView>("leaving", &area->transform());
    leaving->animationTransition.PushExitAnimation = MakeTransition(1, 0, 1, 1);
    // A screen that wakes (and so initialises) only when its object is activated.
    auto* held = MakeRect("held", &canvas->transform(), {1920, 1080});
    // Must precede AddComponent: on an active object the screen would wake at once and the exit
    // would have nothing to wait for.
    held->SetActive(false);
    held->AddComponent<Eng::CanvasGroup>();
    Screen* enteringScreen = held->AddComponent<Screen>();
    auto exit = leaving->OnPushExit(enteringScreen);
    Frames(3);
    EXPECT_FALSE(exit.IsCompleted()); // the entering screen has not woken yet
    EXPECT_TRUE(leaving->gameObject().activeSelf());
    held->SetActive(true); // wakes and initialises
    // One frame is enough for the waiting exit to see the screen initialised, start its transition
    // and deactivate the leaving view.
    Frame();
    EXPECT_TRUE(exit.IsCompletedSuccessfully());
    EXPECT_FALSE(leaving->gameObject().activeSelf());
    // The exit transition plays on unseen.
    EXPECT_GT(leaving->viewCG->alpha(), 0.0f);
    Frame();
    // The second frame finishes the fade from 1 to 0, although the object is inactive and the exit
    // task has already completed.
    EXPECT_FLOAT_EQ(leaving->viewCG->alpha(), 0.0f);
}

} // namespace
