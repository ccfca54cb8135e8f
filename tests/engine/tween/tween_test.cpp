// Tweens on the frame loop: eases, start and end values of every target kind, creation order,
// when a new tween first moves, delays, Complete/Kill, awaiting, destroyed and inactive targets,
// the number counter, sequences and shakes.
#include "engine/platform/Random.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "tests/support/EngineFixture.h"

#include <cmath>
#include <string>
#include <vector>

using namespace Eng;
using TestSupport::EngineTest;

namespace {

// Steps tweens through engine frames of a chosen length and compares the values they write, and
// the frames in which callbacks and awaiting tasks run, with numbers worked out by hand. In a
// frame, Update and task continuations come before the tween phase and LateUpdate after it, and
// the expected frame numbers rest on that. Many tests are tables whose rows share one engine, so
// rows that need an object make a fresh one and count frames from their own start where it
// matters. Linear ease is set where a half-way value should be easy to compute.
class TweenTest : public EngineTest {
protected:
    Transform& NewObject(const char* name = "box") { return GameObject::Create(name)->transform(); }
};

// Calls the given functions from its first Update / LateUpdate.
class PhaseProbe : public Behaviour {
public:
    // Each function runs once: it is taken out of its member before the call, so a later frame
    // finds the member empty.
    std::function<void()> onUpdate, onLateUpdate;
    std::vector<std::string>* events = nullptr;

protected:
    void Update() override {
        if (events) events->push_back("update@" + std::to_string(Time::frameCount()));
        // The member is emptied first, so if fn sets a new onUpdate, that one is kept for the next
        // frame.
        if (auto fn = std::exchange(onUpdate, nullptr)) fn();
    }
    void LateUpdate() override {
        if (events) events->push_back("late@" + std::to_string(Time::frameCount()));
        if (auto fn = std::exchange(onLateUpdate, nullptr)) fn();
    }
};

// A component with a plain value, tweened through the generic target overload (the way the UI
// modules add their fades).
class Gauge : public Behaviour {
public:
    float level = 0;
    // Lets a test prove that no write came after a certain moment.
    int writes = 0;
    void SetLevel(float v) {
        // A write to a destroyed gauge raises an exception here, before writes goes up.
        ThrowIfDestroyed();
        level = v;
        ++writes;
    }
};

Tweener DOLevel(Gauge& gauge, float to, float duration) {
    // The Ref is passed as the target and captured by both lambdas, so the tween can notice that
    // the gauge was destroyed, which a bare reference could not tell it.
    Ref<Gauge> g(gauge);
    return Tween::To(g, [g] { return g->level; }, [g](float v) { g->SetLevel(v); }, to, duration);
}

// Parked until the tween ends, by completion or by kill, and then notes the frame. A handle that
// has already ended lets it run through inside the call.
Task<void> RecordResume(Tweener tween, std::vector<std::string>* events) {
    co_await tween;
    events->push_back("resumed@" + std::to_string(Time::frameCount()));
}

// The function is taken by value so that it lives in the coroutine's frame across the wait.
Task<void> CreateAfterNextFrame(std::function<void()> create) {
    co_await Tasks::NextFrame();
    create();
}

} // namespace

// ---- Eases ---------------------------------------------------------------------------------

TEST(EaseTest, EveryCurveIsExactAtBothEnds) {
    // Relies on the enum values being contiguous from Unset to InOutBounce, so a curve added
    // between them is covered without a change here.
    for (int i = static_cast<int>(Ease::Unset); i <= static_cast<int>(Ease::InOutBounce); ++i) {
        const Ease e = static_cast<Ease>(i);
        EXPECT_EQ(EaseValue(e, 0.0f), 0.0f) << EaseName(e);
        EXPECT_EQ(EaseValue(e, 1.0f), 1.0f) << EaseName(e);
        // Input outside 0 to 1 is clamped, also for the curves that overshoot inside the range.
        EXPECT_EQ(EaseValue(e, -0.5f), 0.0f) << EaseName(e);
        EXPECT_EQ(EaseValue(e, 1.5f), 1.0f) << EaseName(e);
        // Continuous near the ends: no curve jumps at its first or last step.
        EXPECT_NEAR(EaseValue(e, 1e-6f), 0.0f, 0.01f) << EaseName(e);
        EXPECT_NEAR(EaseValue(e, 1.0f - 1e-6f), 1.0f, 0.01f) << EaseName(e);
    }
}

TEST(EaseTest, KnownValues) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75, and Unset gives the same, OutQuad being the default.
    // InOutCubic at 0.75 is 1 - 0.5^3 / 2 = 0.9375. The Back curves reach -0.0877 and 1.0877, so
    // results are not limited to 0 to 1.
    const Case cases[] = {
        {Ease::Unset, 0.5f, 0.75f},         {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::Linear, 0.3f, 0.3f},         {Ease::InQuad, 0.5f, 0.25f},
        {Ease::InOutQuad, 0.25f, 0.125f},   {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},     {Ease::InOutCubic, 0.75f, 0.9375f},
        {Ease::InQuart, 0.5f, 0.0625f},     {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InSine, 0.5f, 0.29289322f},  {Ease::OutSine, 0.5f, 0.70710678f},
        {Ease::InOutSine, 0.25f, 0.14644661f}, {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},    {Ease::InCirc, 0.5f, 0.13397460f},
        {Ease::OutCirc, 0.5f, 0.86602540f}, {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},  {Ease::InOutBack, 0.5f, 0.5f},
        {Ease::OutElastic, 0.5f, 1.015625f}, {Ease::InOutElastic, 0.5f, 0.5f},
        {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::InBounce, 0.5f, 0.234375f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f) << EaseName(c.ease) << " at " << c.t;
}

TEST(EaseTest, InIsTheMirrorOfOutAndInOutJoinsThem) {
    // In, Out, InOut of each family are consecutive in the enum.
    for (int first = static_cast<int>(Ease::InSine); first <= static_cast<int>(Ease::InBounce); first += 3) {
        const Ease in = static_cast<Ease>(first), out = static_cast<Ease>(first + 1),
                   inOut = static_cast<Ease>(first + 2);
        // Back and Elastic use their own overshoot and period in the InOut form.
        const bool composed = in != Ease::InBack && in != Ease::InElastic;
        // Samples from 0.05 in steps of 0.1, which keeps clear of the two ends.
        for (float t = 0.05f; t < 1.0f; t += 0.1f) {
            // The mirror rule is in(t) = 1 - out(1 - t); for the quad pair at 0.5 that is 0.25 = 1
            // - 0.75.
            EXPECT_NEAR(EaseValue(in, t), 1.0f - EaseValue(out, 1.0f - t), 1e-5f) << EaseName(in) << " at " << t;
            if (!composed) continue;
            // The first half is In at double speed and half height, the second is Out treated the
            // same way and raised by a half: InOutQuad(0.25) = InQuad(0.5) / 2 = 0.125.
            const float expected =
                t < 0.5f ? EaseValue(in, 2 * t) / 2 : 0.5f + EaseValue(out, 2 * t - 1) / 2;
            EXPECT_NEAR(EaseValue(inOut, t), expected, 1e-5f) << EaseName(inOut) << " at " << t;
        }
    }
}

// ---- Values of every target kind -----------------------------------------------------------

TEST_F(TweenTest, LinearTweensStartAtTheCapturedValueAndEndExactly) {
    struct Case {
        const char* name;
        std::function<Tweener(Transform&)> make;
        // Returns the values to compare, in the same order as atHalf and atEnd.
        std::function<std::vector<float>(Transform&)> probe;
        std::vector<float> atHalf, atEnd;
    };
    // Static because the lambdas in the rows use them without a capture, and the tween keeps
    // calling those lambdas after make() has returned.
    static float s_value;
    static Vec2 s_vec2;
    static Color s_color;
    // Expected values for a linear tween of 1 s. From 350 to 30 degrees the short way is 40
    // degrees, so half-way is 10. With FastBeyond360 the turn to 450 is made in full: 225 at half,
    // which is 135 away from identity, and 450 at the end, which is 90 away. Snapping writes 2
    // where the exact value is 2.5.
    const Case cases[] = {
        {"DOLocalMove", [](Transform& t) { return Tween::DOLocalMove(t, {10, -4, 2}, 1.0f); },
         [](Transform& t) { auto p = t.localPosition(); return std::vector<float>{p.x, p.y, p.z}; },
         {5, -2, 1}, {10, -4, 2}},
        {"DOMove under a moved parent",
         [](Transform& t) {
             // The object keeps its world position of 0 when it is put under the parent at 100, so
             // half-way to 10 is 5 in world space; mixing up local and world values would be off
             // by 100.
             auto& parent = GameObject::Create("parent")->transform();
             parent.SetPosition({100, 0, 0});
             t.SetParent(&parent, true);
             return Tween::DOMove(t, {10, 20, 0}, 1.0f);
         },
         [](Transform& t) { auto p = t.position(); return std::vector<float>{p.x, p.y}; }, {5, 10}, {10, 20}},
        {"DOLocalMoveX keeps y", [](Transform& t) { t.SetLocalPosition({0, 3, 0}); return Tween::DOLocalMoveX(t, 8, 1.0f); },
         [](Transform& t) { auto p = t.localPosition(); return std::vector<float>{p.x, p.y}; }, {4, 3}, {8, 3}},
        {"DOLocalMoveY snapping", [](Transform& t) { return Tween::DOLocalMoveY(t, 5, 1.0f, true); },
         [](Transform& t) { return std::vector<float>{t.localPosition().y}; }, {2}, {5}},
        {"DOScale float", [](Transform& t) { return Tween::DOScale(t, 3.0f, 1.0f); },
         [](Transform& t) { auto s = t.localScale(); return std::vector<float>{s.x, s.y, s.z}; }, {2, 2, 2}, {3, 3, 3}},
        {"DOLocalRotate the short way over 0",
         [](Transform& t) { t.SetLocalEulerAngles({0, 0, 350}); return Tween::DOLocalRotate(t, {0, 0, 30}, 1.0f); },
         [](Transform& t) { return std::vector<float>{Quat::Angle(t.localRotation(), Quat::Euler(0, 0, 10)),
                                                      Quat::Angle(t.localRotation(), Quat::Euler(0, 0, 30))}; },
         {0, 20}, {20, 0}},
        {"DOLocalRotate beyond 360",
         [](Transform& t) { return Tween::DOLocalRotate(t, {0, 0, 450}, 1.0f, RotateMode::FastBeyond360); },
         [](Transform& t) { return std::vector<float>{Quat::Angle(t.localRotation(), Quat::identity())}; }, {135}, {90}},
        {"DOLocalRotateQuaternion", [](Transform& t) { return Tween::DOLocalRotateQuaternion(t, Quat::Euler(0, 180, 0), 1.0f); },
         [](Transform& t) { return std::vector<float>{Quat::Angle(t.localRotation(), Quat::identity())}; }, {90}, {180}},
        {"To float",
         [](Transform&) { s_value = 2; return Tween::To<float>([] { return s_value; }, [](float v) { s_value = v; }, 4.0f, 1.0f); },
         [](Transform&) { return std::vector<float>{s_value}; }, {3}, {4}},
        {"To Vec2",
         [](Transform&) { s_vec2 = {0, 0}; return Tween::To<Vec2>([] { return s_vec2; }, [](Vec2 v) { s_vec2 = v; }, Vec2{2, -2}, 1.0f); },
         [](Transform&) { return std::vector<float>{s_vec2.x, s_vec2.y}; }, {1, -1}, {2, -2}},
        {"To Color",
         [](Transform&) {
             s_color = Color::white();
             return Tween::To<Color>([] { return s_color; }, [](Color c) { s_color = c; }, Color::clear(), 1.0f);
         },
         [](Transform&) { return std::vector<float>{s_color.r, s_color.a}; }, {0.5f, 0.5f}, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& t = NewObject();
        Tweener tween = c.make(t).SetEase(Ease::Linear);
        // Five steps of 0.1 s are half of the 1 s duration.
        Frames(5, 0.1f);
        auto half = c.probe(t);
        ASSERT_EQ(half.size(), c.atHalf.size());
        for (size_t i = 0; i < half.size(); ++i) EXPECT_NEAR(half[i], c.atHalf[i], 1e-3f) << "component " << i;
        EXPECT_TRUE(tween.IsActive());
        Frames(5, 0.1f);
        auto end = c.probe(t);
        for (size_t i = 0; i < end.size(); ++i) EXPECT_NEAR(end[i], c.atEnd[i], 1e-4f) << "component " << i;
        EXPECT_FALSE(tween.IsActive());
        EXPECT_TRUE(tween.IsComplete());
        // One frame beyond the end: the values must be the very same, not just near.
        Frame(0.1f);
        EXPECT_EQ(c.probe(t), end) << "a completed tween stays put";
    }
}

TEST_F(TweenTest, EndValueIsExactAndTheDefaultEaseIsOutQuad) {
    Transform& t = NewObject();
    t.SetLocalPosition({0.1f, 0, 0});
    Tweener tween = Tween::DOLocalMoveX(t, 0.7f, 1.0f);
    Frames(2, 0.25f);
    // Half the time under OutQuad is 0.75 of the way: 0.1 + 0.6 * 0.75 = 0.55.
    EXPECT_NEAR(t.localPosition().x, 0.1f + 0.6f * 0.75f, 1e-6f);
    Frames(2, 0.25f);
    // Compared exactly, so the last step has to land on the end value itself, without the rounding
    // that start plus difference can bring.
    EXPECT_EQ(t.localPosition().x, 0.7f);
}

// ---- Order and timing ----------------------------------------------------------------------

TEST_F(TweenTest, TweensOnOnePropertyAllRunAndTheLaterCreatedWins) {
    Transform& t = NewObject();
    std::vector<std::string> order;
    // Reopening a sheet: its close and its open started in the same call.
    Tween::DOLocalMoveX(t, -10, 0.3f).SetEase(Ease::Linear).OnComplete([&] { order.push_back("close"); });
    Tween::DOLocalMoveX(t, 10, 0.3f).SetEase(Ease::Linear).OnComplete([&] { order.push_back("open"); });
    Frame(0.1f);
    // Both tweens write in this frame, first -10/3 and then 10/3, so the value of the later
    // created one remains.
    EXPECT_NEAR(t.localPosition().x, 10.0f / 3, 1e-4f);
    Frames(2, 0.1f);
    EXPECT_EQ(t.localPosition().x, 10.0f);
    EXPECT_EQ(order, (std::vector<std::string>{"close", "open"}));
}

TEST_F(TweenTest, CompletionsOfOneFrameFollowCreationOrderNotDuration) {
    Transform& t = NewObject();
    std::vector<std::string> order;
    // The shortest tween is created last. After 0.2 s none is done, after 0.3 s all three are, and
    // the callbacks still come in order of creation.
    Tween::DOLocalMoveX(t, 1, 0.30f).OnComplete([&] { order.push_back("a"); });
    Tween::DOLocalMoveY(t, 1, 0.25f).OnComplete([&] { order.push_back("b"); });
    Tween::DOScale(t, 2.0f, 0.21f).OnComplete([&] { order.push_back("c"); });
    Frames(2, 0.1f);
    EXPECT_TRUE(order.empty());
    Frame(0.1f); // three steps of 0.1 s complete a 0.3 s tween despite float rounding
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(TweenTest, ANewTweenFirstMovesInTheNextTweenPhase) {
    struct Case {
        const char* name;
        int firstMoveFrame;
    };
    // A tween made before the frame's tween phase moves in that same frame. One made in
    // LateUpdate, or by a callback while the phase is running, has to wait for the next.
    const Case cases[] = {
        {"before Step", 1}, {"in Update", 1}, {"in a task continuation", 1},
        {"in LateUpdate", 2}, {"in a completion callback", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& t = NewObject();
        auto* probe = t.gameObject().AddComponent<PhaseProbe>();
        int createdIn = -1;
        auto create = [&t, &createdIn] {
            createdIn = Time::frameCount();
            Tween::DOLocalMoveX(t, 10, 1.0f).SetEase(Ease::Linear);
        };
        const std::string name = c.name;
        Task<void> task;
        // The last branch uses a tween of zero length: it completes in the first tween phase, so
        // its callback creates the new tween while that phase is running.
        if (name == "before Step") create();
        else if (name == "in Update") probe->onUpdate = create;
        else if (name == "in LateUpdate") probe->onLateUpdate = create;
        else if (name == "in a task continuation") task = CreateAfterNextFrame(create);
        else Tween::DOScale(t, 1.0f, 0.0f).OnComplete(create);

        // The frame counter runs on from row to row, so the first move is counted from here.
        const int base = Time::frameCount();
        int firstMove = -1;
        float firstX = 0;
        // Three frames are enough for the expected 1 or 2, and a tween that does not move leaves
        // firstMove at -1 and fails the check.
        for (int i = 1; i <= 3 && firstMove < 0; ++i) {
            Frame(0.1f);
            if (t.localPosition().x != 0.0f) {
                firstMove = Time::frameCount() - base;
                firstX = t.localPosition().x;
            }
        }
        EXPECT_EQ(firstMove, c.firstMoveFrame) << "created in frame " << createdIn - base;
        // Its first step is one whole frame delta.
        EXPECT_NEAR(firstX, 1.0f, 1e-4f);
        // Takes this row's tween away with its target before the next row starts.
        Object::Destroy(t.gameObject());
        Frame(0.1f);
    }
}

TEST_F(TweenTest, StartValueIsCapturedWhenTheTweenIsCreated) {
    Transform& t = NewObject();
    Tween::DOLocalMoveX(t, 10, 1.0f).SetEase(Ease::Linear);
    t.SetLocalPosition({5, 0, 0}); // moved after creation: the tween still runs from 0
    Frame(0.1f);
    // 10 * 0.1 = 1; a start value read at the first update would give 5.5.
    EXPECT_NEAR(t.localPosition().x, 1.0f, 1e-4f);
}

TEST_F(TweenTest, DelayHoldsTheValueThenCarriesTheRestOfTheFrame) {
    Transform& t = NewObject();
    int completes = 0;
    Tweener tween = Tween::DOLocalMoveX(t, 10, 0.2f).SetEase(Ease::Linear).SetDelay(0.15f).OnComplete([&] { ++completes; });
    // Time past the delay of 0.15 s, measured against 0.2 s: none after the first frame, then 0.05
    // s (2.5), 0.15 s (7.5) and 0.25 s, held at the end (10). The 0.05 s by which frame 2 passes
    // the delay is not lost.
    const float expected[] = {0, 2.5f, 7.5f, 10};
    for (float x : expected) {
        Frame(0.1f);
        EXPECT_NEAR(t.localPosition().x, x, 1e-4f) << "frame " << Time::frameCount();
    }
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(tween.IsActive());
}

// ---- Complete and Kill ---------------------------------------------------------------------

TEST_F(TweenTest, CompleteAndKillStopAtOnceAndResumeAwaiters) {
    struct Case {
        const char* name;
        std::function<void(Tweener&)> stop;
        // Expected right after the stop: the end value when the tween completes, the half-way 5
        // when it is only killed.
        float x;
        int completes;
    };
    const Case cases[] = {
        {"Complete", [](Tweener& tw) { tw.Complete(); }, 10, 1},
        {"Kill(true)", [](Tweener& tw) { tw.Kill(true); }, 10, 1},
        {"Kill(false)", [](Tweener& tw) { tw.Kill(); }, 5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& t = NewObject();
        int completes = 0, kills = 0;
        std::vector<std::string> events;
        Tweener tween = Tween::DOLocalMoveX(t, 10, 1.0f)
                            .SetEase(Ease::Linear)
                            .OnComplete([&] { ++completes; })
                            .OnKill([&] { ++kills; });
        Task<void> waiter = RecordResume(tween, &events);
        // 0.5 s of 1 s, so x is 5 at the moment of the stop.
        Frames(2, 0.25f);
        c.stop(tween);
        // Inside the call: value, callbacks and the awaiter.
        EXPECT_NEAR(t.localPosition().x, c.x, 1e-4f);
        EXPECT_EQ(completes, c.completes);
        // OnKill runs for each of the three ways to stop, also for Complete().
        EXPECT_EQ(kills, 1);
        EXPECT_TRUE(waiter.IsCompletedSuccessfully());
        EXPECT_EQ(tween.IsComplete(), c.completes == 1);
        EXPECT_FALSE(tween.IsActive());
        // A further full second, in which a tween still running would move on or report again.
        Frames(4, 0.25f);
        EXPECT_NEAR(t.localPosition().x, c.x, 1e-4f);
        EXPECT_EQ(completes, c.completes);
        EXPECT_EQ(kills, 1);
        tween.Complete(); // nothing happens to a stopped tween
        EXPECT_EQ(completes, c.completes);
    }
}

TEST_F(TweenTest, CompleteFromItsOwnUpdateCallbackEndsItOnce) {
    Transform& t = NewObject();
    int completes = 0;
    Tweener tween = Tween::DOLocalMoveX(t, 10, 1.0f).SetEase(Ease::Linear);
    // Completes the tween while the tween phase is still updating it. The lambda holds the handle
    // by reference, so the handle must stay in scope as long as the callback can run.
    tween.OnUpdate([&tween] { tween.Complete(); }).OnComplete([&] { ++completes; });
    Frame(0.1f);
    EXPECT_EQ(t.localPosition().x, 10.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(tween.IsActive());
}

// ---- Awaiting ------------------------------------------------------------------------------

TEST_F(TweenTest, AwaiterResumesInTheTweenPhaseOfTheFrameItEnds) {
    Transform& t = NewObject();
    std::vector<std::string> events;
    // The probe's own entries stand on both sides of the tween phase, which makes its place in the
    // frame visible.
    t.gameObject().AddComponent<PhaseProbe>()->events = &events;
    Tweener tween = Tween::DOLocalMoveX(t, 10, 0.3f).OnComplete([&] {
        events.push_back("complete@" + std::to_string(Time::frameCount()));
    });
    Task<void> waiter = RecordResume(tween, &events);
    Frames(3, 0.1f);
    EXPECT_TRUE(waiter.IsCompletedSuccessfully());
    // After frame 3's Update, before its LateUpdate; the callback first.
    EXPECT_EQ(events, (std::vector<std::string>{"update@1", "late@1", "update@2", "late@2", "update@3",
                                                "complete@3", "resumed@3", "late@3"}));
    // Awaiting a finished or an empty handle continues at once.
    EXPECT_TRUE(RecordResume(tween, &events).IsCompleted());
    // These calls add entries to events as well, so they have to come after the comparison above.
    EXPECT_TRUE(RecordResume(Tweener(), &events).IsCompleted());
}

TEST_F(TweenTest, KilledTweenResumesItsAwaitersWithoutFailure) {
    Transform& t = NewObject();
    std::vector<std::string> events;
    Tweener tween = Tween::DOLocalMoveX(t, 10, 1.0f);
    Task<void> first = RecordResume(tween, &events);
    // More than one task may wait on the same tween; both must resume inside Kill().
    Task<void> second = RecordResume(tween, &events);
    Frame(0.1f);
    tween.Kill();
    EXPECT_TRUE(first.IsCompletedSuccessfully());
    EXPECT_TRUE(second.IsCompletedSuccessfully());
    // For an awaiter, a kill is neither a failure nor a cancellation.
    EXPECT_NO_THROW(first.GetResult());
    EXPECT_EQ(events.size(), 2u);
    EXPECT_EQ(log.Count(LogType::Exception) + log.Count(LogType::Error), 0);
}

// ---- Targets -------------------------------------------------------------------------------

TEST_F(TweenTest, DestroyedTargetKillsTheTweenWithoutTouchingIt) {
    struct Case {
        const char* name;
        bool flushBeforeUpdate; // the memory is gone before the tween's next update
    };
    for (const Case c : {Case{"destroyed this frame", false}, Case{"memory already freed", true}}) {
        SCOPED_TRACE(c.name);
        GameObject* go = GameObject::Create("target");
        Transform& t = go->transform();
        auto* gauge = go->AddComponent<Gauge>();
        std::vector<std::string> events;
        int completes = 0, kills = 0;
        Tweener move = Tween::DOLocalMove(t, {10, 0, 0}, 1.0f).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
        Tweener level = DOLevel(*gauge, 1.0f, 1.0f);
        Tweener shake = Tween::DOShakeScale(t, 1.0f, 0.5f);
        // Lasts 0.2 + 1.0 = 1.2 s. The frame of 0.3 s below takes it past the interval and into
        // its child tween, so the object is destroyed while the child runs.
        Sequence seq = Sequence::Create().AppendInterval(0.2f).Append(Tween::DOScale(t, 2.0f, 1.0f));
        Task<void> waitMove = RecordResume(move, &events);
        Task<void> waitSeq = RecordResume(seq, &events);
        Frame(0.3f);
        const int writes = gauge->writes;
        EXPECT_GT(writes, 0);
        // Read after the frame's destroy phase: the test holds the memory for that read.
        std::shared_ptr<Object> heldForTheRead;
        // Keeps the memory readable for the later comparison of gauge->writes. In the other row
        // the memory is meant to be gone, so the gauge is not read there.
        if (!c.flushBeforeUpdate) heldForTheRead = gauge->shared_from_this();
        Object::Destroy(go);
        // Carries out the destroy now, so the next tween update meets targets whose memory no
        // longer exists.
        if (c.flushBeforeUpdate) engine.FlushDestroys();
        Frame(0.1f);
        EXPECT_FALSE(move.IsActive());
        EXPECT_FALSE(level.IsActive());
        EXPECT_FALSE(shake.IsActive());
        EXPECT_TRUE(waitMove.IsCompletedSuccessfully());
        EXPECT_TRUE(seq.IsActive()) << "the sequence itself is not tied to the object";
        EXPECT_EQ(completes, 0);
        // Losing the target counts as a kill and not as a completion.
        EXPECT_EQ(kills, 1);
        if (!c.flushBeforeUpdate) {
            EXPECT_EQ(gauge->writes, writes);
        }
        // 0.3 + 0.1 + 1.0 = 1.4 s, past the sequence's 1.2 s, so it runs to its end although its
        // child's target is gone.
        Frames(10, 0.1f);
        EXPECT_TRUE(waitSeq.IsCompletedSuccessfully());
        EXPECT_EQ(events.size(), 2u);
    }
    // Covers both rows: neither the lost targets nor the resumed awaiters may log an error.
    EXPECT_EQ(log.Count(LogType::Exception) + log.Count(LogType::Error), 0);
}

TEST_F(TweenTest, TweenOnAnInactiveObjectStillRuns) {
    Transform& t = NewObject();
    t.gameObject().SetActive(false);
    Tween::DOScale(t, Vec3{0, 0, 0}, 0.2f);
    Frames(2, 0.1f);
    EXPECT_EQ(t.localScale(), Vec3::zero());
}

TEST_F(TweenTest, FailingSetterKillsTheTweenAndIsLogged) {
    int calls = 0;
    // Throws on the first write. The count staying at 1 over three frames shows that the tween was
    // ended and not tried again.
    Tweener tween = Tween::To<float>([] { return 0.0f; }, [&](float) { ++calls; throw std::runtime_error("setter broke"); },
                                     1.0f, 1.0f);
    std::vector<std::string> events;
    Task<void> waiter = RecordResume(tween, &events);
    Frames(3, 0.1f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(tween.IsActive());
    // The setter's exception goes to the log and not to the task that awaits the tween.
    EXPECT_TRUE(waiter.IsCompletedSuccessfully());
    EXPECT_EQ(log.CountContaining("setter broke"), 1);
}

TEST_F(TweenTest, KillByTargetStopsOnlyItsTweens) {
    Transform& a = NewObject("a");
    Transform& b = NewObject("b");
    Tweener ta1 = Tween::DOLocalMoveX(a, 1, 1.0f), ta2 = Tween::DOScale(a, 2.0f, 1.0f);
    Tweener tb = Tween::DOLocalMoveX(b, 1, 1.0f);
    // Returns how many tweens it ended, here the move and the scale on that one object.
    EXPECT_EQ(Tween::Kill(a), 2);
    EXPECT_FALSE(ta1.IsActive());
    EXPECT_FALSE(ta2.IsActive());
    EXPECT_TRUE(tb.IsActive());
}

// ---- Number counter ------------------------------------------------------------------------

TEST_F(TweenTest, NumberCounterRoundsToTheNearestEvenOnHalves) {
    struct Case {
        int64_t from, to, atHalf;
    };
    // Half-way values ending in .5 go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. From 1
    // to 4 the result 2.5 is what gets rounded; rounding the step of 1.5 first would give 3. Near
    // 10^18 neighbouring doubles are 128 apart, so the last row fails if the value passes through
    // one.
    const Case cases[] = {
        {0, 100, 50}, {0, 5, 2}, {0, 7, 4}, {1, 4, 2}, {10, -5, 2},
        // Beyond double precision: still exact to the unit.
        {1'000'000'000'000'000'001, 1'000'000'000'000'000'011, 1'000'000'000'000'000'006},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        // Captured by reference, so the tween has to be finished before the row ends; four steps
        // of 0.25 s see to that.
        int64_t value = c.from;
        Tweener counter =
            Tween::ToInt64([&value] { return value; }, [&value](int64_t v) { value = v; }, c.to, 1.0f)
                .SetEase(Ease::Linear);
        Frames(2, 0.25f);
        EXPECT_EQ(value, c.atHalf);
        Frames(2, 0.25f);
        EXPECT_EQ(value, c.to);
        EXPECT_FALSE(counter.IsActive());
    }
}

// ---- Sequences -----------------------------------------------------------------------------

TEST_F(TweenTest, SequencePlaysItsItemsInTimeAndChainsStartValues) {
    Transform& t = NewObject();
    std::vector<std::string> events;
    // x and scale run from 0 to 0.2 s, the callback sits at 0.2, the interval lasts until 0.3, and
    // y runs from there to 0.5. The inserted x move covers 0.3 to 0.5 too, so it does not lengthen
    // the sequence.
    Sequence seq = Sequence::Create()
                       .Append(Tween::DOLocalMoveX(t, 10, 0.2f).SetEase(Ease::Linear))
                       .Join(Tween::DOScale(t, 3.0f, 0.2f).SetEase(Ease::Linear))
                       .AppendCallback([&] { events.push_back("callback@" + std::to_string(Time::frameCount())); })
                       .AppendInterval(0.1f)
                       .Append(Tween::DOLocalMoveY(t, 4, 0.2f).SetEase(Ease::Linear))
                       .Insert(0.3f, Tween::DOLocalMoveX(t, 20, 0.2f).SetEase(Ease::Linear))
                       .OnComplete([&] { events.push_back("complete@" + std::to_string(Time::frameCount())); });
    Task<void> waiter = RecordResume(seq, &events);
    EXPECT_FLOAT_EQ(seq.Duration(), 0.5f);
    struct Expect {
        float x, y, scale;
    };
    // The second x move starts from 10, where the first one ended, and not from the 0 that x had
    // when the tween was created: half-way it is at 15 rather than 10.
    const Expect frames[] = {
        {5, 0, 2}, {10, 0, 3}, {10, 0, 3}, {15, 2, 3}, {20, 4, 3},
    };
    for (const auto& e : frames) {
        Frame(0.1f);
        SCOPED_TRACE(testing::Message() << "frame " << Time::frameCount());
        EXPECT_NEAR(t.localPosition().x, e.x, 1e-3f);
        EXPECT_NEAR(t.localPosition().y, e.y, 1e-3f);
        EXPECT_NEAR(t.localScale().x, e.scale, 1e-3f);
    }
    EXPECT_EQ(events, (std::vector<std::string>{"callback@2", "complete@5", "resumed@5"}));
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, SequenceEdgeCases) {
    Transform& t = NewObject();
    // An empty sequence completes in the next tween phase, not inside the call.
    int emptyDone = 0;
    Sequence::Create().OnComplete([&] { ++emptyDone; });
    EXPECT_EQ(emptyDone, 0);
    Frame(0.1f);
    EXPECT_EQ(emptyDone, 1);

    // A tween that already moved cannot join a sequence; it keeps running on its own.
    Tweener running = Tween::DOLocalMoveX(t, 10, 1.0f);
    // This frame moves the tween, which is what bars it from the sequence below.
    Frame(0.1f);
    Sequence late = Sequence::Create().Append(running);
    EXPECT_EQ(log.CountContaining("Sequence.Append"), 1);
    // The refused tween adds nothing to the length.
    EXPECT_FLOAT_EQ(late.Duration(), 0.0f);

    // Killing a sequence kills its running children and resumes their awaiters.
    std::vector<std::string> events;
    Tweener child = Tween::DOScale(t, 2.0f, 1.0f);
    Sequence seq = Sequence::Create().Append(child);
    Task<void> waitChild = RecordResume(child, &events);
    // Starts the child, so that the kill finds it running.
    Frame(0.1f);
    seq.Kill();
    EXPECT_FALSE(child.IsActive());
    EXPECT_TRUE(waitChild.IsCompletedSuccessfully());

    // Completing one runs the rest of its timeline at once, callbacks included.
    int called = 0;
    Sequence full = Sequence::Create()
                        .Append(Tween::DOLocalMoveY(t, 7, 1.0f))
                        .AppendCallback([&] { ++called; })
                        .Append(Tween::DOLocalMoveY(t, 9, 1.0f));
    full.Complete();
    EXPECT_EQ(called, 1);
    // No frame was stepped: both moves were applied inside Complete(), the one to 7 and then the
    // one to 9.
    EXPECT_EQ(t.localPosition().y, 9.0f);
}

// ---- Shakes and punches --------------------------------------------------------------------

TEST_F(TweenTest, ShakesStayWithinTheirStrengthAndEndOnTheStartValue) {
    struct Case {
        const char* name;
        std::function<Tweener(Transform&)> make;
        std::function<Vec3(Transform&)> read;
        // Largest distance from the start value allowed on each axis; 0 means that the axis must
        // not move.
        Vec3 bound;
    };
    const Case cases[] = {
        {"DOShakePosition", [](Transform& t) { return Tween::DOShakePosition(t, 1.0f, Vec3{2, 1, 0}); },
         [](Transform& t) { return t.localPosition(); }, {2, 1, 0}},
        {"DOShakeScale", [](Transform& t) { return Tween::DOShakeScale(t, 0.5f, 0.3f, 20); },
         [](Transform& t) { return t.localScale(); }, {0.3f, 0.3f, 0}},
        {"DOPunchScale", [](Transform& t) { return Tween::DOPunchScale(t, {0.5f, 0.5f, 0}, 0.6f); },
         [](Transform& t) { return t.localScale(); }, {0.5f, 0.5f, 0}},
    };
    // A fixed seed gives the shakes the same random numbers in each run.
    Random::InitState(7);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& t = NewObject();
        // Starting away from the defaults shows that the offsets are added to the object's own
        // position and scale.
        t.SetLocalPosition({3, 4, 5});
        t.SetLocalScale({1, 2, 1});
        const Vec3 start = c.read(t);
        Tweener tween = c.make(t);
        bool moved = false;
        while (tween.IsActive()) {
            Frame(1.0f / 30);
            const Vec3 d = c.read(t) - start;
            // Counted only while the tween runs, since its last frame puts the start value back.
            if (tween.IsActive() && d != Vec3::zero()) moved = true;
            EXPECT_LE(std::fabs(d.x), c.bound.x + 1e-4f);
            EXPECT_LE(std::fabs(d.y), c.bound.y + 1e-4f);
            EXPECT_LE(std::fabs(d.z), c.bound.z + 1e-4f);
            // Leaves the test if a tween does not end, so the loop cannot run forever. The three
            // durations add up to 2.1 s, about 63 frames of 1/30 s, far below the limit.
            ASSERT_LT(Time::frameCount(), 1000);
        }
        EXPECT_TRUE(moved);
        // Compared exactly, so no remainder of the shake may be left in the value.
        EXPECT_EQ(c.read(t), start);
        EXPECT_TRUE(tween.IsComplete());
    }
}
