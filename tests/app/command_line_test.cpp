/*
 * Checks how App turns arguments into options or an error, what its usage text lists, and how it
 * prepares the data folder. Parsing is driven by one table, where a row gives the arguments with
 * either a fragment of the expected error or the expected options. The folder tests work on real
 * directories below a fresh temporary root, and there an empty returned string means success.
 */
#include "app/CommandLine.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The defaults are what an empty command line must give, so a row spells out just what its
// arguments change; frames stays -1 when no count was given.
struct LineCase {
    const char* name;
    // The views point at string literals, which outlive the table.
    std::vector<std::string_view> args;
    const char* error;  // a part of the expected error; nullptr when the line is good
    bool headless = false;
    int64_t frames = -1;
    const char* dataDir = "";
    bool help = false;
};

// Failure messages name the case rather than dumping its bytes.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class CommandLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(CommandLine, ParsesOrSaysWhatIsWrong) {
    const LineCase& c = GetParam();
    const App::ParseResult r = App::ParseCommandLine(c.args);
    // An error row ends here: the options of a failed parse are not compared.
    if (c.error) {
        EXPECT_FALSE(r.ok());
        EXPECT_NE(r.error.find(c.error), std::string::npos) << "error: " << r.error;
        return;
    }
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.options.headless, c.headless);
    EXPECT_EQ(r.options.frames, c.frames);
    EXPECT_EQ(r.options.dataDir, c.dataDir);
    EXPECT_EQ(r.options.help, c.help);
}

// Two rows pin the overflow edge: 9223372036854775807 is accepted and one more is too large.
// HelpStopsParsing shows that --bogus after --help goes unreported, while ShortHelp keeps the
// --headless read before -h. The name becomes the test's suffix, so it must be unique and hold no
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLine,
    ::testing::Values(
        LineCase{"Empty", {}, nullptr},
        LineCase{"HeadlessRun", {"--headless", "--frames", "120", "--data-dir", "saves"}, nullptr, true, 120, "saves"},
        LineCase{"ZeroFrames", {"--frames", "0"}, nullptr, false, 0},
        LineCase{"LargestFrameCount", {"--frames", "9223372036854775807"}, nullptr, false, INT64_MAX},
        LineCase{"HelpStopsParsing", {"--help", "--bogus"}, nullptr, false, -1, "", true},
        LineCase{"ShortHelp", {"--headless", "-h"}, nullptr, true, -1, "", true},
        LineCase{"FramesWithoutValue", {"--frames"}, "--frames needs a value: --frames N"},
        LineCase{"FramesFollowedByAFlag", {"--frames", "--headless"}, "--frames needs a value"},
        LineCase{"DataDirWithoutValue", {"--headless", "--data-dir"}, "--data-dir needs a value: --data-dir DIR"},
        LineCase{"FramesTooLarge", {"--frames", "9223372036854775808"}, "'9223372036854775808' is too large"},
        LineCase{"FramesFarTooLarge", {"--frames", "99999999999999999999999"}, "is too large"},
        LineCase{"FramesNegative", {"--frames", "-3"}, "non-negative whole number, got '-3'"},
        LineCase{"FramesNotANumber", {"--frames", "12abc"}, "non-negative whole number, got '12abc'"},
        LineCase{"FramesEmpty", {"--frames", ""}, "non-negative whole number, got ''"},
        LineCase{"UnknownOption", {"--headles"}, "unknown option '--headles'"},
        LineCase{"StrayValue", {"120"}, "unknown option '120'"}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

TEST(CommandLineUsage, ListsEveryOptionWithItsValue) {
    const std::string usage = App::Usage();
    for (const char* part : {"--headless", "--frames N", "--data-dir DIR", "--help"})
        EXPECT_NE(usage.find(part), std::string::npos) << part;
}

class DataDir : public ::testing::Test {
protected:
    void SetUp() override { _root = TestSupport::MakeTempFolder("data-dir-"); }
    void TearDown() override { fs::remove_all(_root); }
    fs::path _root;
};

TEST_F(DataDir, AMissingFolderIsCreatedAndAnExistingOneKeepsItsFilesAndGetsNoLeftovers) {
    // Neither level exists yet, so the parent has to be created as well.
    const fs::path fresh = _root / "a" / "b";
    EXPECT_EQ(App::PrepareDataDir(fresh.string()), "");
    EXPECT_TRUE(fs::is_directory(fresh));

    std::ofstream(_root / "keep.dat") << "save";
    EXPECT_EQ(App::PrepareDataDir(_root.string()), "");
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(_root)) names.push_back(e.path().filename().string());
    // A directory iterator gives no fixed order. After sorting, a probe file left behind would
    // show as a third name next to "a", made above, and "keep.dat".
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a", "keep.dat"}));
}

TEST_F(DataDir, AnUnusableFolderIsRefusedInPlainWords) {
    // One plain file serves two cases: its own path is no directory, and nothing can be created
    // below it.
    const fs::path file = _root / "saves.txt";
    std::ofstream(file) << "not a folder";
    struct Case {
        std::string dir;
        const char* error;
    } cases[] = {
        {"", "--data-dir needs a directory, got an empty string"},
        {file.string(), "exists but is not a directory"},
        {(file / "below").string(), "cannot create the data directory"},
        // Not writable even for the super-user.
        {"/proc", "is not writable"},
    };
    for (const Case& c : cases) {
        const std::string problem = App::PrepareDataDir(c.dir);
        EXPECT_NE(problem.find(c.error), std::string::npos) << "dir '" << c.dir << "': " << problem;
    }
}

} // namespace
