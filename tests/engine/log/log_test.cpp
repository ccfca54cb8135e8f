/*
 * Checks what the log echoes to stderr: a time stamp, a level name and the message. EchoedLog
 * turns the echo on and captures stderr; the test logs, then calls Lines once to end the capture
 * and get the text. The last test checks the level names directly.
 */
#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Turns the stderr echo on for one test and collects what it wrote.
class EchoedLog : public ::testing::Test {
protected:
    void SetUp() override {
        Eng::Log::SetEchoToStderr(true);
        ::testing::internal::CaptureStderr();
    }
    void TearDown() override {
        // A capture left open would swallow the stderr of later tests, so it is ended here if the
        // test did not call Lines.
        if (!_taken) Lines();
        Eng::Log::SetEchoToStderr(false);
    }
    std::vector<std::string> Lines() {
        _taken = true;
        std::istringstream text(::testing::internal::GetCapturedStderr());
        std::vector<std::string> lines;
        for (std::string line; std::getline(text, line);) lines.push_back(line);
        return lines;
    }
    bool _taken = false;
};

TEST_F(EchoedLog, EachLineCarriesTheTimeSinceStartAndItsLevel) {
    Eng::Log::Info("started");
    Eng::Log::Warning("the file is damaged");
    Eng::Log::Error("cannot save");
    Eng::Log::Write(Eng::LogType::Assert, "assert");
    // The line joins the given context and the exception's own text: Update and boom become
    // Update: boom.
    Eng::Log::Exception(std::make_exception_ptr(std::runtime_error("boom")), "Update");
    const auto lines = Lines();
    const char* expected[] = {"info: started", "warning: the file is damaged", "error: cannot save",
                              "error: assert", "error: Update: boom"};
    ASSERT_EQ(lines.size(), std::size(expected));
    // Seconds may be padded with spaces and have three decimals: [  0.012] info: started splits
    // into 0, 012 and the rest.
    const std::regex stamp(R"(^\[ *(\d+)\.(\d{3})\] (.*)$)");
    double previous = -1;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(lines[i], m, stamp)) << lines[i];
        EXPECT_EQ(m[3].str(), expected[i]);
        const double seconds = std::stod(m[1].str() + "." + m[2].str());
        EXPECT_GE(seconds, previous) << "the clock runs from the start, never back";
        previous = seconds;
    }
}

TEST(LogLevel, NamesEveryType) {
    using T = Eng::LogType;
    EXPECT_STREQ(Eng::LogLevelName(T::Log), "info");
    EXPECT_STREQ(Eng::LogLevelName(T::Warning), "warning");
    for (T t : {T::Error, T::Assert, T::Exception}) EXPECT_STREQ(Eng::LogLevelName(t), "error");
}

} // namespace
