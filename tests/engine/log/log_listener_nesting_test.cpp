// A listener that logs from inside its call: the nested line reaches every listener, and the
// line being handed out is unchanged when the listener's call returns.
#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(LogListenerNesting, ALineLoggedByAListenerLeavesTheOuterLineIntact) {
    std::vector<std::string> first, second;
    int keyA = 0, keyB = 0;
    Eng::Log::AddListener(&keyA, [&first](const std::string& message, const std::string&, Eng::LogType) {
        if (message == "the outer line, long enough to live on the heap") Eng::Log::Warning("inner");
        first.push_back(message); // read after the nested write
    });
    Eng::Log::AddListener(&keyB, [&second](const std::string& message, const std::string&, Eng::LogType) {
        second.push_back(message);
    });
    Eng::Log::Info("the outer line, long enough to live on the heap");
    Eng::Log::RemoveListener(&keyA);
    Eng::Log::Info("after");
    Eng::Log::RemoveListener(&keyB);
    Eng::Log::Info("nobody hears this");

    const std::vector<std::string> both{"inner", "the outer line, long enough to live on the heap"};
    EXPECT_EQ(first, both);
    std::vector<std::string> withAfter = both;
    withAfter.push_back("after");
    EXPECT_EQ(second, withAfter);
}

TEST(LogListenerNesting, RemovalTakesTheLastListenerAddedWithTheKey) {
    std::vector<int> calls;
    int key = 0;
    Eng::Log::AddListener(&key, [&calls](const std::string&, const std::string&, Eng::LogType) { calls.push_back(1); });
    Eng::Log::AddListener(&key, [&calls](const std::string&, const std::string&, Eng::LogType) { calls.push_back(2); });
    Eng::Log::RemoveListener(&key);
    Eng::Log::Info("x");
    Eng::Log::RemoveListener(&key);
    Eng::Log::Info("y");
    EXPECT_EQ(calls, std::vector<int>{1});
}

} // namespace
