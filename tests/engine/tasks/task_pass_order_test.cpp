// The task pass resumes frame waits and main-thread posts in the order they were registered.
#include "engine/tasks/MainThread.h"
#include "tests/support/EngineFixture.h"

#include <string>
#include <vector>

using namespace Eng;
using TestSupport::EngineTest;

namespace {

// Checks that frame waits and posted functions share one order: routines and posts append a name
// or store a frame number when they run, and the tests compare the result with the order of
// registration. Tasks start at once, so calling a routine is what registers its wait.
class TaskPassOrder : public EngineTest {};

Task<void> Note(Task<void> wait, std::vector<std::string>* out, std::string name) {
    co_await wait;
    out->push_back(std::move(name));
}

void PostNote(std::vector<std::string>* out, std::string name) {
    MainThread::Post([out, name] { out->push_back(name); });
}

} // namespace

TEST_F(TaskPassOrder, PostsAndFrameWaitsResumeInRegistrationOrder) {
    std::vector<std::string> order;
    auto a = Note(Tasks::NextFrame(), &order, "wait 1");
    PostNote(&order, "post 1");
    // The condition is already true, yet this still waits for its turn in the frame's pass.
    auto b = Note(Tasks::WaitUntil([] { return true; }), &order, "wait 2");
    PostNote(&order, "post 2");
    PostNote(&order, "post 3");
    auto c = Note(Tasks::Delay(0), &order, "wait 3");
    Frame();
    EXPECT_EQ(order, (std::vector<std::string>{"wait 1", "post 1", "wait 2", "post 2", "post 3", "wait 3"}));
}

TEST_F(TaskPassOrder, AWaitNotYetDueDoesNotHoldBackLaterPosts) {
    std::vector<std::string> order;
    // Registered first but due in frame 2, so the post overtakes it in frame 1.
    auto later = Note(Tasks::DelayFrame(2), &order, "wait for two frames");
    PostNote(&order, "post");
    Frame();
    EXPECT_EQ(order, (std::vector<std::string>{"post"}));
    Frame();
    EXPECT_EQ(order, (std::vector<std::string>{"post", "wait for two frames"}));
}

Task<void> FrameWhen(bool* flag, int* out) {
    auto condition = Tasks::WaitUntil([flag] { return *flag; });
    co_await condition;
    *out = Time::frameCount();
}

TEST_F(TaskPassOrder, AConditionIsCheckedAfterThePostsRegisteredBeforeIt) {
    bool flag = false;
    int checkedFirst = -1, checkedAfter = -1;
    auto before = FrameWhen(&flag, &checkedFirst);
    // Sits between the two conditions: in frame 1 the first one still sees false, then this runs,
    // and the second sees true.
    MainThread::Post([&flag] { flag = true; });
    auto after = FrameWhen(&flag, &checkedAfter);
    Frames(2);
    EXPECT_EQ(checkedFirst, 2); // looked at before the post ran, so one frame later
    EXPECT_EQ(checkedAfter, 1);
}
