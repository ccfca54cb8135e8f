// Routines still parked when an engine is torn down are destroyed with it.
#include "engine/core/Engine.h"
#include "engine/tasks/detail/SuspendedFrames.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Eng;

namespace {

// Sets a flag when the routine's frame goes away.
struct FrameGone {
    bool* flag;
    // Runs when the routine's frame is destroyed, whether the routine finished or was still
    // suspended.
    ~FrameGone() { *flag = true; }
};

class Parked : public Behaviour {
public:
    Task<void> WaitForAnswer(Task<void> answer, bool* gone, bool* resumed) {
        FrameGone guard{gone};
        co_await answer;
        *resumed = true;
    }
};

Task<void> WaitForever(bool* gone) {
    FrameGone guard{gone};
    auto never = Tasks::WaitUntil([] { return false; });
    co_await never;
}

// The inner task is a parameter, so it lives in this routine's frame for as long as the routine is
// parked.
Task<void> AwaitInner(Task<void> inner, bool* gone) {
    FrameGone guard{gone};
    co_await inner;
}

} // namespace

TEST(TaskTeardown, ParkedRoutinesAndTheObjectsTheyKeepGoWithTheEngine) {
    // Compared as a difference, since frames may already be suspended before this test.
    const int framesBefore = detail::SuspendedFrameCount();
    bool memberGone = false, freeGone = false, outerGone = false, resumed = false;
    std::weak_ptr<Object> memory;
    // Declared outside the engine's scope so that it can be answered after the engine is gone.
    CompletionSource<void> neverAnswered;
    {
        Engine engine;
        auto* go = GameObject::Create("alert");
        auto* parked = go->AddComponent<Parked>();
        memory = parked->weak_from_this();
        parked->WaitForAnswer(neverAnswered.GetTask(), &memberGone, &resumed).Forget();
        AwaitInner(WaitForever(&freeGone), &outerGone).Forget();
        engine.StepFrames(3);
        // WaitForAnswer(), WaitForever() and AwaitInner() are parked: three frames.
        EXPECT_EQ(detail::SuspendedFrameCount(), framesBefore + 3);
        EXPECT_FALSE(memberGone);
    }
    EXPECT_TRUE(memberGone);
    EXPECT_TRUE(freeGone);
    EXPECT_TRUE(outerGone);
    EXPECT_TRUE(memory.expired());
    EXPECT_EQ(detail::SuspendedFrameCount(), framesBefore);
    // An answer that comes after the engine went resumes nothing.
    EXPECT_TRUE(neverAnswered.TrySetResult());
    // The routine's frame is gone, so the line that would set this cannot run.
    EXPECT_FALSE(resumed);
}
