// The HTTP GET service against a server of the test's own on 127.0.0.1: bodies of 2xx answers,
// errors for everything else (status, timeout, size cap, scheme, refused connection).
#include "tests/support/EngineFixture.h"
#include "tests/support/LocalHttpServer.h"

#include "engine/platform/HttpGet.h"

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

using Answer = TestSupport::LocalHttpServer::Answer;
using std::chrono::milliseconds;

class HttpGetTest : public TestSupport::EngineTest {
protected:
    // Steps frames until the task has completed (at most `wall` of real time).
    template <class T>
    void Finish(Eng::Task<T>& task, milliseconds wall = milliseconds(8000)) {
        // The deadline uses the steady clock, so a change of the system time can neither shorten
        // nor stretch the wait.
        const auto end = std::chrono::steady_clock::now() + wall;
        while (!task.IsCompleted() && std::chrono::steady_clock::now() < end) {
            Frame();
            std::this_thread::sleep_for(milliseconds(2));
        }
        ASSERT_TRUE(task.IsCompleted());
    }

    TestSupport::LocalHttpServer server;
};

TEST_F(HttpGetTest, ATwoHundredAnswerCompletesWithItsBodyOnTheMainThread) {
    server.Set("/doc", Answer{200, R"({"version":"1.2.0"})"});
    auto task = Eng::Http::GetAsync(server.Url("/doc"), 5);
    Finish(task);
    EXPECT_EQ(task.GetResult(), R"({"version":"1.2.0"})");
    // One request means the body came from a single fetch, with no retry or second download behind
    // it.
    EXPECT_EQ(server.Requests(), 1);
}

TEST_F(HttpGetTest, EveryFailureFailsTheTaskWithTheTransferErrorText) {
    server.Set("/error", Answer{500, "oops"});
    // One byte past the default cap, the smallest body that must be refused; the last test covers
    // a body exactly at its cap.
    server.Set("/big", Answer{200, std::string(Eng::Http::kDefaultMaxBody + 1, 'x')});
    // The answer is held back for 3 s while its case below allows 1 s, so the timeout must strike
    // first. Finish waits up to 8 s, long enough to see it.
    server.Set("/slow", Answer{200, "{}", milliseconds(3000)});
    struct Case {
        std::string url;
        int timeoutSec;
        std::string errorPart;
    } cases[] = {
        {server.Url("/nothing-here"), 5, "404"},
        {server.Url("/error"), 5, "500"},
        {server.Url("/big"), 5, "larger than"},
        {server.Url("/slow"), 1, "timed out"},
        {"file:///etc/hostname", 5, ""},
        {"http://127.0.0.1:1/refused", 5, ""},
    };
    for (const Case& c : cases) {
        auto task = Eng::Http::GetAsync(c.url, c.timeoutSec);
        Finish(task);
        // Checked before GetResult because the catch block alone would prove nothing: if GetResult
        // returned normally, its checks would be skipped and the case would pass.
        ASSERT_TRUE(task.IsFaulted()) << c.url;
        try {
            task.GetResult();
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.errorPart), std::string::npos) << c.url << ": " << e.what();
            EXPECT_FALSE(std::string(e.what()).empty()) << c.url;
        }
    }
}

TEST_F(HttpGetTest, ABodyExactlyAtTheCapIsKept) {
    // The body length equals the cap of 1024 passed as the third argument, so the limit is
    // inclusive.
    server.Set("/edge", Answer{200, std::string(1024, 'y')});
    auto task = Eng::Http::GetAsync(server.Url("/edge"), 5, 1024);
    Finish(task);
    EXPECT_EQ(task.GetResult().size(), 1024u);
}

} // namespace
