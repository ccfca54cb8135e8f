// The developer log console, from the content's template: capture from any thread, the panel's
// list and rows, clearing, and the log file.
#include "tests/support/EngineFixture.h"

#include "content/debugger/LogConsoleContent.h"
#include "src/core/debugger/LogListViewAdapter.h"
#include "src/core/debugger/ZephDebugger.h"

#include "engine/assets/Assets.h"
#include "engine/l10n/Utf8.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Files.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using namespace ZephDebuggerCore;

namespace {

// Drives a console made from its template through real log calls and button presses, then compares
// what the console stores, what the panel's list holds and what ends up on disk. A line enters the
// store at once but reaches the list only when a frame runs, so a test steps frames before it
// expects the line there. File writes are handed to a worker, and a test waits for them before it
// reads. A manual clock and a temporary folder fix the file's name and place.
fs::path MakeTempFolder(const char* prefix) {
    std::string pattern = (fs::temp_directory_path() / (std::string(prefix) + "XXXXXX")).string();
    // mkdtemp replaces the six X in the buffer it is given, so it needs the string's own writable
    // data; afterwards the pattern is the path of the new folder.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    return pattern;
}

// Binary mode keeps the bytes as they are on disk, which the byte-order mark and size checks rely
// on. A file that cannot be opened gives an empty string.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class LogConsoleTest : public TestSupport::EngineTest {
protected:
    // The folder and the clock are in place before the console is made, and the console exists
    // before a test logs its first line, so nothing the test logs is missed.
    void SetUp() override {
        Eng::Log::SetEchoToStderr(false);
        _data = MakeTempFolder("console-");
        Eng::Files::SetPersistentDataPath(_data);
        clock = std::make_shared<Eng::ManualClock>(Eng::DateTime(2026, 1, 2, 3, 4, 5, Eng::DateTime::Kind::Utc));
        Eng::Clock::SetProvider(clock);
        Content::RegisterLogConsoleContent();
        Eng::GameObject* tmpl = Eng::Assets::GetTemplate(Content::kLogConsoleTemplate);
        // A failed ASSERT here leaves SetUp and skips the test body, but TearDown still runs; that
        // is why TearDown checks the console for null.
        ASSERT_NE(tmpl, nullptr);
        console = Eng::Instantiate(*tmpl)->GetComponent<ZephDebugger>();
        list = console->logListViewAdapter.get();
        Frames(2);
    }
    // Destroys the console and runs a frame while its clock and folder are still there, and only
    // then resets the shared settings and removes the folder.
    void TearDown() override {
        if (console && console->IsAlive()) Eng::Destroy(&console->gameObject());
        Frame();
        Eng::Clock::ResetProvider();
        Eng::Files::SetPersistentDataPath({});
        fs::remove_all(_data);
        Eng::Log::SetEchoToStderr(true);
    }
    // Entries of the list, by message.
    std::vector<std::string> Listed() const {
        std::vector<std::string> out;
        for (auto& m : list->Data) out.push_back(m.logString);
        return out;
    }
    // The list keeps its row objects and switches off those it doesn't need, so only the active
    // ones count as shown. They come back in the list's own order, top row first.
    std::vector<LogItem*> ShownRows() const {
        std::vector<LogItem*> rows;
        for (auto& r : list->rowViews)
            if (r->activeSelf()) rows.push_back(r->GetComponent<LogItem>());
        return rows;
    }
    // The name comes from the manual clock's start, 2026-01-02 03:04:05. It stays right only until
    // a test advances the clock.
    fs::path LogFile() const { return _data / "log_20260102_030405.txt"; }

    fs::path _data;
    std::shared_ptr<Eng::ManualClock> clock;
    ZephDebugger* console = nullptr;
    LogListViewAdapter* list = nullptr;
};

TEST_F(LogConsoleTest, CapturesEveryLevelFromEveryThreadInArrivalOrder) {
    Eng::Log::Info("one");
    Eng::Log::Warning("two");
    Eng::Log::Error("three");
    // No frame has run since the three calls: the store has to hold them already.
    auto logs = console->Logs();
    ASSERT_EQ(logs.size(), 3u);
    EXPECT_EQ(logs[0].logString, "one");
    EXPECT_EQ(logs[0].type, Eng::LogType::Log);
    EXPECT_EQ(logs[1].type, Eng::LogType::Warning);
    EXPECT_EQ(logs[2].type, Eng::LogType::Error);

    constexpr int kThreads = 8, kEach = 500;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < kEach; ++i) Eng::Log::Info("t" + std::to_string(t) + " " + std::to_string(i));
        });
    for (auto& th : threads) th.join();
    logs = console->Logs();
    // 8 threads with 500 lines each, plus the 3 from above, make 4003; one lost line fails here.
    ASSERT_EQ(logs.size(), 3u + kThreads * kEach);
    std::vector<int> next(kThreads, 0);
    for (size_t i = 3; i < logs.size(); ++i) {
        int t = 0, n = 0;
        ASSERT_EQ(std::sscanf(logs[i].logString.c_str(), "t%d %d", &t, &n), 2);
        // Lines of different threads may interleave freely, so the count is kept per thread: "t2
        // 0", "t5 0", "t2 1" passes, "t2 1" before "t2 0" does not.
        EXPECT_EQ(n, next[static_cast<size_t>(t)]++) << "each thread's lines keep their order";
    }
}

TEST_F(LogConsoleTest, TheHiddenPanelGetsNothingAndOpeningItListsEverythingOnceThenFollowsNewLines) {
    Eng::Log::Info("before");
    Frame();
    EXPECT_TRUE(Listed().empty()) << "nothing goes to a hidden panel";
    EXPECT_FALSE(console->cgLogPanel->gameObject().activeSelf());

    console->btnOpenLogPanel->Press();
    EXPECT_TRUE(console->isShow());
    Eng::Log::Info("while opening"); // in the refill's copy and in a post: listed once
    std::thread worker([] { Eng::Log::Warning("from a worker"); });
    // Joining first makes sure the worker's line has been logged, so the empty list below shows
    // the delay and not a thread that is late.
    worker.join();
    EXPECT_TRUE(Listed().empty()) << "a worker's line reaches the list on the main thread, not at once";
    Frames(2); // the list fills a frame after it starts
    EXPECT_EQ(Listed(), (std::vector<std::string>{"before", "while opening", "from a worker"}));
    EXPECT_FLOAT_EQ(list->scrollPosition(), 0.0f);

    console->btnCloseLogPanel->Press();
    EXPECT_FALSE(console->isShow());
    EXPECT_FALSE(console->cgLogPanel->gameObject().activeSelf());
}

TEST_F(LogConsoleTest, ThePanelShowsAtMostItsRowsEndingAtTheNewestAndScrollsBackToIt) {
    console->SetActiveLogPanel();
    for (int i = 0; i < 30; ++i) Eng::Log::Info("line " + std::to_string(i));
    Frame();
    auto rows = ShownRows();
    ASSERT_EQ(rows.size(), static_cast<size_t>(Content::kLogConsoleRows));
    EXPECT_EQ(rows.front()->logModel().logString, "line " + std::to_string(30 - Content::kLogConsoleRows));
    EXPECT_EQ(rows.back()->logModel().logString, "line 29");
    Eng::GameObject& toBottom = list->btnScrollToBottom->gameObject();
    EXPECT_FALSE(toBottom.activeSelf());

    // Scroll positions run from 1 at the oldest entry to 0 at the newest, so going to entry 0
    // gives 1.
    list->ScrollTo(0);
    EXPECT_FLOAT_EQ(list->scrollPosition(), 1.0f);
    EXPECT_TRUE(toBottom.activeSelf());
    list->btnScrollToBottom->Press();
    Frames(6, 0.05f); // 0.3 s
    EXPECT_FLOAT_EQ(list->scrollPosition(), 0.0f);
    EXPECT_FALSE(toBottom.activeSelf()) << "hidden once back below 0.1";

    // Fewer entries than rows: the spare rows are hidden.
    console->OnClearLog();
    Eng::Log::Info("alone");
    Frame();
    EXPECT_EQ(ShownRows().size(), 1u);
}

TEST_F(LogConsoleTest, RowsShowFirstLinesAsPlainTextAlternateColoursAndOpenInFull) {
    console->SetActiveLogPanel();
    std::string stack;
    // Alternates a one-byte letter with a three-byte one, so characters and bytes differ: 200
    // characters take 400 bytes, and a limit counted in bytes would stop after 100 characters.
    for (int i = 0; i < 300; ++i) stack += (i % 2 ? "ệ" : "a");
    const std::string message = "<b>first</b> line\nsecond\nthird";
    Eng::Log::Info(message);
    console->HandleLog("plain", stack + "\nat elsewhere", Eng::LogType::Exception);
    console->HandleLog("odd type", "", static_cast<Eng::LogType>(17));
    Frame();
    auto rows = ShownRows();
    ASSERT_EQ(rows.size(), 3u);
    // A row is the message's first line, a line break and the stack's first line. The stack is
    // empty here, so the text ends at the break.
    EXPECT_EQ(rows[0]->hexCodeColorText->drawnText(), "<b>first</b> line\n") << "markup is shown as written";
    const std::string second = rows[1]->hexCodeColorText->text();
    EXPECT_EQ(second, "plain\n" + Eng::Utf8::Truncate(stack, 200));
    EXPECT_EQ(Eng::Utf8::Length(second), 6u + 200u) << "200 characters, never half of one";
    EXPECT_EQ(rows[0]->imgBG->color(), rows[0]->color1);
    EXPECT_EQ(rows[1]->imgBG->color(), rows[1]->color2);
    EXPECT_EQ(rows[2]->imgBG->color(), rows[2]->color1);
    EXPECT_NE(rows[1]->imgIconLogType->sprite(), nullptr);
    EXPECT_EQ(rows[2]->imgIconLogType->sprite(), nullptr) << "a type without an icon shows none";

    rows[1]->btnClick->Press();
    EXPECT_EQ(console->txtDetailLog->drawnText(), "plain\n" + stack + "\nat elsewhere");
    rows[0]->btnClick->Press();
    // The detail view joins the whole message and the whole stack with a line break, which stays
    // even when the stack is empty.
    EXPECT_EQ(console->txtDetailLog->drawnText(), message + "\n");
}

TEST_F(LogConsoleTest, ClearingEmptiesEverythingAndLinesPostedBeforeItStayOut) {
    console->SetActiveLogPanel();
    Eng::Log::Info("old");
    console->OnClearLog(); // the post of "old" is still queued
    Frame();
    EXPECT_TRUE(console->Logs().empty());
    EXPECT_TRUE(Listed().empty()) << "no ghost row for a line from before the clear";
    // Clearing drops only what came before it: a line logged afterwards must still reach the list.
    Eng::Log::Info("new");
    Frame();
    EXPECT_EQ(Listed(), std::vector<std::string>{"new"});
}

TEST_F(LogConsoleTest, TheFileHoldsThreeLinesPerEntryAfterABurstAndWritesAppendWithinASecond) {
    for (int i = 0; i < 10000; ++i) {
        if (i % 3 == 0) Eng::Log::Warning("burst " + std::to_string(i));
        else Eng::Log::Info("burst " + std::to_string(i));
    }
    console->SetActiveLogPanel();
    console->btnWriteToFile->Press(); // handed to the worker: the frame goes on
    Frame();
    console->WaitForFileWrites();
    const std::string text = ReadFile(LogFile());
    ASSERT_FALSE(text.empty());
    EXPECT_NE(text.substr(0, 3), "\xEF\xBB\xBF") << "no byte-order mark";
    std::istringstream lines(text);
    std::string message, stack, type;
    int count = 0;
    // Reads three lines at a time, and the stack line is there even when blank. Without it the
    // types would be read as messages and the first comparison after it would fail.
    while (std::getline(lines, message) && std::getline(lines, stack) && std::getline(lines, type)) {
        ASSERT_EQ(message, "burst " + std::to_string(count));
        EXPECT_EQ(stack, "");
        EXPECT_EQ(type, count % 3 == 0 ? "Warning" : "Log");
        ++count;
    }
    EXPECT_EQ(count, 10000);

    console->WriteLogsToFile(); // the same second: appended to the same file
    console->WaitForFileWrites();
    EXPECT_EQ(ReadFile(LogFile()).size(), 2 * text.size());

    console->OnClearLog();
    // One second later the name changes from 030405 to 030406, so this write cannot land in the
    // file already filled.
    clock->AdvanceSeconds(1);
    console->WriteLogsToFile();
    console->WaitForFileWrites();
    const fs::path next = _data / "log_20260102_030406.txt";
    EXPECT_TRUE(fs::exists(next));
    EXPECT_EQ(fs::file_size(next), 0u) << "a write after a clear makes an empty file";
}

TEST_F(LogConsoleTest, AFileThatCannotBeWrittenEndsTheWriteWithAWarning) {
    TestSupport::LogCapture capture;
    // The path names a regular file, made just below, so no log file can be opened inside it. The
    // wait must still return, and the warning must come exactly once.
    Eng::Files::SetPersistentDataPath(_data / "missing" / "deeper");
    fs::create_directories(_data / "missing");
    std::ofstream(_data / "missing" / "deeper") << "a file where the folder should be";
    Eng::Log::Info("something");
    console->WriteLogsToFile();
    console->WaitForFileWrites();
    EXPECT_EQ(capture.CountContaining("cannot open the log file"), 1);
}

} // namespace
