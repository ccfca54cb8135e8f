// An invocation walks the handlers as they were when it began, whatever its handlers change, and
// copies of an event never see each other's later changes.
#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Eng::Event;

TEST(EventSnapshot, HandlersAddedOrRemovedDuringAnInvocationCountFromTheNextOne) {
    Event<> event;
    std::vector<std::string> calls;
    Eng::Delegate<void()> late = [&calls] { calls.push_back("late"); };
    Eng::Delegate<void()> second = [&calls] { calls.push_back("second"); };
    event.AddListener([&] {
        calls.push_back("first");
        if (calls.size() == 1) {
            event.AddListener(late);     // not called in this invocation
            event.RemoveListener(second); // still called in this invocation
        }
    });
    event.AddListener(second);

    event.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    calls.clear();
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "late"}));
}

TEST(EventSnapshot, AnEventClearedByItsOwnHandlerFinishesTheInvocation) {
    Event<int> event;
    int sum = 0;
    event.AddListener([&](int v) {
        sum += v;
        event.RemoveAllListeners();
    });
    event.AddListener([&](int v) { sum += 10 * v; });
    event.Invoke(2);
    EXPECT_EQ(sum, 22);
    EXPECT_TRUE(event.empty());
    event.Invoke(2);
    EXPECT_EQ(sum, 22);
}

TEST(EventSnapshot, NestedInvocationsEachWalkTheirOwnSnapshot) {
    Event<int> event;
    std::vector<int> seen;
    event.AddListener([&](int depth) {
        seen.push_back(depth);
        if (depth == 0) {
            event.AddListener([&](int d) { seen.push_back(100 + d); });
            event.Invoke(1); // sees the handler just added
        }
    });
    event.Invoke(0);
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 101}));
}

TEST(EventSnapshot, CopiesChangeIndependently) {
    Event<> original;
    int a = 0, b = 0;
    original.AddListener([&a] { ++a; });
    Event<> copy = original;
    copy.AddListener([&b] { ++b; });
    original.RemoveAllListeners();
    original.AddListener([&b] { b += 100; });

    copy.Invoke();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(copy.count(), 2u);
    original.Invoke();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 101);
    EXPECT_EQ(original.count(), 1u);
}

} // namespace
