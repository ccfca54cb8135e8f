// Tasks on the frame loop: eager start, frame-exact resumption, failures, cancellation,
// member coroutines outliving their object, thread-pool work.
#include "engine/tasks/MainThread.h"
#include "tests/support/EngineFixture.h"

#include <atomic>
#include <thread>

using namespace Eng;
using TestSupport::EngineTest;

namespace {

// Runs coroutines against a frame loop stepped by hand and checks in which frame they resume,
// where their failures go and what keeps their memory. A routine runs at once up to its first real
// suspension and then continues in the task pass of a later Frame(), unless a completion source
// resumes it directly. Small routines write frame numbers or flags through pointers that the tests
// read between frames, so the locals behind them have to outlast the routines.
class TasksTest : public EngineTest {};

Task<void> RecordAfter(Task<void> wait, int* frame) {
    co_await wait;
    *frame = Time::frameCount();
}

Task<int> Eager(int* step) {
    *step = 1;
    co_await Tasks::NextFrame();
    *step = 2;
    co_return 7;
}

Task<void> Throws() {
    co_await Tasks::NextFrame();
    throw std::runtime_error("forgotten failure");
}

Task<void> ThrowsAtOnce() {
    throw std::runtime_error("before first suspension");
    // Not reached, but its presence makes this a coroutine, so the throw lands in the task instead
    // of in the caller.
    co_return;
}

Task<int> Immediate(int v) { co_return v; }

Task<long> LongSyncChain(int n) {
    long sum = 0;
    // Immediate() is already complete when it is awaited, so the loop does not suspend.
    for (int i = 0; i < n; ++i) sum += co_await Immediate(i);
    co_return sum;
}

class Walker : public Behaviour {
public:
    int steps = 0;
    std::vector<int> payload = std::vector<int>(64, 1);
    // Destroying the object during the wait leaves payload readable, so steps goes up by 1;
    // IsAlive() tells that the object is gone, and then the 100 is not added.
    Task<void> Walk() {
        co_await Tasks::DelayFrame(3);
        // The object was destroyed meanwhile; its memory is still ours to read.
        steps += payload[10];
        if (IsAlive()) steps += 100;
    }
    Task<void> WaitForever(int* cancelled) {
        try {
            // A million milliseconds is about 1000 s, so within the test only the destroy token
            // can end this.
            co_await Tasks::Delay(1000000, false, GetDestroyCancellationToken());
        } catch (const OperationCanceledException&) {
            ++*cancelled;
        }
    }
};

} // namespace

TEST_F(TasksTest, TaskRunsEagerlyUpToItsFirstSuspension) {
    int step = 0;
    auto t = Eager(&step);
    EXPECT_EQ(step, 1);
    EXPECT_FALSE(t.IsCompleted());
    Frame();
    EXPECT_EQ(step, 2);
    EXPECT_EQ(t.GetResult(), 7);
}

TEST_F(TasksTest, AwaitersResumeInTheExpectedFrame) {
    struct Case {
        const char* name;
        std::function<Task<void>()> make;
        int expectedFrame; // frames counted from 1 at the first Step
    };
    // Registered before frame 1; every step is 0.1 s.
    std::vector<Case> cases = {
        {"NextFrame", [] { return Tasks::NextFrame(); }, 1},
        {"DelayFrame(3)", [] { return Tasks::DelayFrame(3); }, 3},
        {"Delay(0)", [] { return Tasks::Delay(0); }, 1},
        {"Delay(250ms)", [] { return Tasks::Delay(250); }, 3},
        {"DelaySeconds(0.3)", [] { return Tasks::DelaySeconds(0.3f); }, 3},
        {"WaitUntil(frame>=2)", [] { return Tasks::WaitUntil([] { return Time::frameCount() >= 2; }); }, 2},
    };
    // Sized before the tasks start, since each keeps a pointer to its element and the vector must
    // not grow.
    std::vector<int> frames(cases.size(), -1);
    std::vector<Task<void>> tasks;
    for (size_t i = 0; i < cases.size(); ++i) tasks.push_back(RecordAfter(cases[i].make(), &frames[i]));
    Frames(5, 0.1f);
    for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(frames[i], cases[i].expectedFrame) << cases[i].name;
}

TEST_F(TasksTest, WhatIsRegisteredDuringAPassWaitsForTheNextFrame) {
    int inner = -1;
    // The output pointer is a parameter because parameters are copied into the coroutine's frame,
    // while captures stay in the lambda object.
    auto chain = [](int* out) -> Task<void> {
        co_await Tasks::NextFrame();
        co_await Tasks::NextFrame(); // registered during frame 1's pass
        *out = Time::frameCount();
    };
    auto t = chain(&inner);
    Frames(3);
    EXPECT_EQ(inner, 2);
}

TEST_F(TasksTest, UnscaledDelayIgnoresTheTimeScale) {
    Time::SetTimeScale(0.0f);
    // -1 means not resumed. At a scale of 0 the scaled delay gets no time, while the unscaled one
    // has its 100 ms after one step.
    int scaled = -1, unscaled = -1;
    auto a = RecordAfter(Tasks::Delay(100), &scaled);
    auto b = RecordAfter(Tasks::Delay(100, true), &unscaled);
    Frames(3, 0.1f);
    EXPECT_EQ(scaled, -1);
    EXPECT_EQ(unscaled, 1);
}

TEST_F(TasksTest, AFailureInAForgottenTaskIsReported) {
    Throws().Forget();
    Frame();
    EXPECT_EQ(log.CountContaining("forgotten failure"), 1);
    EXPECT_EQ(log.Count(LogType::Error), 1);
}

TEST_F(TasksTest, AnExceptionBeforeTheFirstSuspensionStaysInTheTask) {
    Task<void> t;
    EXPECT_NO_THROW(t = ThrowsAtOnce());
    EXPECT_TRUE(t.IsFaulted());
    EXPECT_THROW(t.GetResult(), std::runtime_error);
}

TEST_F(TasksTest, CancellationEndsTheAwaiterInTheNextPassAndIsNotAFailure) {
    CancellationTokenSource cts;
    auto wait = [](CancellationToken token, int* outcome) -> Task<void> {
        try {
            co_await Tasks::Delay(100000, false, token);
            *outcome = 1;
        } catch (const OperationCanceledException&) {
            *outcome = 2;
        }
    };
    int outcome = 0;
    auto t = wait(cts.Token(), &outcome);
    // Nothing awaits this one or catches its cancellation, so it shows that a forgotten, cancelled
    // task logs no error.
    auto bare = Tasks::DelayFrame(1000, cts.Token());
    bare.Forget();
    Frame();
    cts.Cancel();
    // Cancel() does not resume the awaiter by itself; that happens in the next frame's pass.
    EXPECT_EQ(outcome, 0);
    Frame();
    EXPECT_EQ(outcome, 2);
    EXPECT_EQ(log.Count(LogType::Error), 0);
}

TEST_F(TasksTest, MemberCoroutineOutlivesItsDestroyedObjectSafely) {
    auto* go = GameObject::Create("walker");
    auto* w = go->AddComponent<Walker>();
    Ref<Walker> ref(w);
    std::weak_ptr<Object> memory = w->weak_from_this();
    int cancelled = 0;
    w->Walk().Forget();
    w->WaitForever(&cancelled).Forget();
    Destroy(go);
    Frame();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(memory.expired()); // the coroutine keeps it
    // Walk() waits until frame 3, so after four frames in all both routines have ended and let go
    // of the object.
    Frames(3);
    EXPECT_EQ(cancelled, 1);
    EXPECT_TRUE(memory.expired()); // released once the coroutines ended
}

TEST_F(TasksTest, CompletionSourceFirstAnswerWinsAndResumesSynchronously) {
    CompletionSource<int> source;
    int got = 0;
    auto waiter = [](Task<int> t, int* out) -> Task<void> { *out = co_await t; };
    auto w = waiter(source.GetTask(), &got);
    EXPECT_TRUE(source.TrySetResult(5));
    // No Frame() was needed: the waiter ran inside TrySetResult().
    EXPECT_EQ(got, 5);
    EXPECT_FALSE(source.TrySetResult(9));
    EXPECT_TRUE(w.IsCompletedSuccessfully());
}

TEST_F(TasksTest, LongChainsOfSynchronousTasksDoNotGrowTheStack) {
    // If each completed await added a stack level, 200000 of them could overflow it.
    auto t = LongSyncChain(200000);
    ASSERT_TRUE(t.IsCompleted());
    EXPECT_EQ(t.GetResult(), 199999L * 200000L / 2);
}

TEST_F(TasksTest, ThreadPoolWorkResumesOnTheMainThread) {
    auto work = [](bool* onMain) -> Task<int> {
        // Returns 42 only off the main thread, so the result also proves where the work ran.
        int v = co_await Tasks::RunOnThreadPool([] { return MainThread::IsMainThread() ? -1 : 42; });
        *onMain = MainThread::IsMainThread();
        co_return v;
    };
    bool onMain = false;
    auto t = work(&onMain);
    // The work needs real time and its resumption needs frames, so each round gives both, with a
    // limit of 5000 rounds.
    for (int i = 0; i < 5000 && !t.IsCompleted(); ++i) {
        Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(t.IsCompleted());
    EXPECT_EQ(t.GetResult(), 42);
    EXPECT_TRUE(onMain);
}

TEST_F(TasksTest, PostsFromOtherThreadsRunInOrderInTheTaskPass) {
    std::vector<int> order;
    std::thread worker([&] {
        for (int i = 0; i < 5; ++i) MainThread::Post([&order, i] { order.push_back(i); });
    });
    // Joined first, so the five posts are queued before the checks, and order is touched by the
    // main thread alone.
    worker.join();
    EXPECT_TRUE(order.empty());
    Frame();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}
