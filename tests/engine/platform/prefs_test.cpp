/*
 * Exercises the preference store through the file it writes, prefs.json in the persistent data
 * folder. Each test gets a fresh temporary folder, changes keys through the setters, and then
 * either reloads the store or reads the file's text directly to see what was really written. A log
 * listener gathers warnings and errors, so tests can also check how a bad file is reported. Reload
 * discards whatever has not been saved, and both the tests and the fixture's cleanup depend on
 * that.
 */
#include "engine/log/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/platform/Prefs.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace Eng;

namespace {

class PlatformPrefs : public ::testing::Test {
protected:
    void SetUp() override {
        _root = TestSupport::MakeTempFolder("eng-prefs-");
        UseFolder(_root / "a");
        // Added after the first load, so _warnings holds only what is logged from here on. The
        // fixture's address is the key that TearDown removes it by.
        Log::AddListener(this, [this](const std::string& message, const std::string&, LogType type) {
            if (type == LogType::Warning || type == LogType::Error) _warnings.push_back(message);
        });
    }
    void TearDown() override {
        // The listener captures this fixture, so it has to go before the fixture is destroyed.
        Log::RemoveListener(this);
        Prefs::Reload();  // drop anything unsaved so it is not written after the folder is gone
        Files::SetPersistentDataPath({});
        fs::remove_all(_root);
    }
    void UseFolder(const fs::path& folder) {
        Files::SetPersistentDataPath(folder);
        Prefs::Reload();
    }
    std::string FileText(const fs::path& folder) {
        auto read = Files::ReadAllBytes(AbsolutePath(folder / "prefs.json"));
        return read.ok ? std::string(read.bytes.begin(), read.bytes.end()) : "<none>";
    }
    // Goes around Prefs and writes the bytes as given, so a test can plant text that Save would
    // not produce.
    void WriteFile(const fs::path& folder, const std::string& text) {
        ASSERT_TRUE(Files::WriteAllBytes(AbsolutePath(folder / "prefs.json"),
                                         std::vector<uint8_t>(text.begin(), text.end()))
                        .ok);
    }

    fs::path _root;
    std::vector<std::string> _warnings;
};

TEST_F(PlatformPrefs, ValuesPersistAcrossReloadWithTheirTypes) {
    Prefs::SetInt("Player_Reviewed_Game", 291);
    Prefs::SetInt("min", INT_MIN);
    Prefs::SetFloat("SMG_QV_SFX", 0.1f);
    Prefs::SetFloat("SMG_QV_BGS", -5.0f);
    Prefs::SetString("LanguagePlayer", "vi");
    Prefs::SetString("KeyDateTimeLastQuestion", "");
    ASSERT_TRUE(Prefs::Save());
    // Set after Save, so it exists only in memory when Reload runs.
    Prefs::SetInt("unsaved", 1);
    Prefs::Reload();

    EXPECT_EQ(Prefs::GetInt("Player_Reviewed_Game", 0), 291);
    EXPECT_EQ(Prefs::GetInt("min", 0), INT_MIN);
    EXPECT_EQ(Prefs::GetFloat("SMG_QV_SFX", 0), 0.1f);
    EXPECT_EQ(Prefs::GetFloat("SMG_QV_BGS", 0), -5.0f) << "a whole-number float stays a float";
    EXPECT_EQ(Prefs::GetString("LanguagePlayer", "en"), "vi");
    EXPECT_TRUE(Prefs::HasKey("KeyDateTimeLastQuestion"));
    EXPECT_FALSE(Prefs::HasKey("unsaved")) << "Reload drops unsaved changes";

    // A key holds one type; asking for another gives the default.
    EXPECT_EQ(Prefs::GetFloat("Player_Reviewed_Game", 2.5f), 2.5f);
    // The other half of the whole-number case: -5.0 must not come back from the file as an int, so
    // the default -1 is returned.
    EXPECT_EQ(Prefs::GetInt("SMG_QV_BGS", -1), -1);
    EXPECT_EQ(Prefs::GetString("min", "d"), "d");
    EXPECT_EQ(Prefs::GetInt("absent", 42), 42);

    Prefs::DeleteKey("min");
    Prefs::Save();
    Prefs::Reload();
    EXPECT_FALSE(Prefs::HasKey("min"));
    EXPECT_TRUE(Prefs::HasKey("LanguagePlayer"));
    Prefs::DeleteAll();
    Prefs::Save();
    Prefs::Reload();
    EXPECT_FALSE(Prefs::HasKey("LanguagePlayer"));
    // Deleting everything leaves a file with an empty object, not a missing file.
    EXPECT_EQ(FileText(_root / "a"), "{}");
    EXPECT_TRUE(_warnings.empty());
}

TEST_F(PlatformPrefs, DamagedFileStartsEmptyWithAWarningAndIsReplacedOnSave) {
    // Some of these are broken text, while [1,2] and "text" are valid JSON whose root is not an
    // object; both kinds count as damage.
    const std::vector<std::string> damaged = {"", "{", "[1,2]", "\xFF\xFE{}", "\"text\"", "{\"a\":1,}"};
    for (const auto& text : damaged) {
        SCOPED_TRACE(text);
        _warnings.clear();
        WriteFile(_root / "a", text);
        Prefs::Reload();
        // Matters most for the last text, where "a" is complete before the stray comma: a damaged
        // file is dropped whole, not read up to the error.
        EXPECT_FALSE(Prefs::HasKey("a"));
        ASSERT_EQ(_warnings.size(), 1u);
        EXPECT_NE(_warnings[0].find("prefs.json"), std::string::npos) << _warnings[0];
        Prefs::SetInt("a", 5);
        ASSERT_TRUE(Prefs::Save());
        EXPECT_EQ(FileText(_root / "a"), R"({"a":5})");
    }

    // The warning says where the text went wrong.
    _warnings.clear();
    WriteFile(_root / "a", "{\n  \"a\": 1,\n}");
    Prefs::Reload();
    ASSERT_EQ(_warnings.size(), 1u);
    EXPECT_NE(_warnings[0].find("prefs.json is damaged (line 3, column 1: "), std::string::npos) << _warnings[0];

    // Entries of a type the store does not hold, or out of range, are skipped; the rest stay.
    _warnings.clear();
    // 3000000000 is above INT_MAX (2147483647), so it does not fit an int entry.
    WriteFile(_root / "a", R"({"flag":true,"big":3000000000,"list":[1],"none":null,"n":-7,"f":1.5,"s":"t"})");
    Prefs::Reload();
    // Four entries are skipped (flag, big, list, none), yet they share one warning.
    EXPECT_EQ(_warnings.size(), 1u);
    EXPECT_FALSE(Prefs::HasKey("flag"));
    EXPECT_FALSE(Prefs::HasKey("big"));
    EXPECT_EQ(Prefs::GetInt("n", 0), -7);
    EXPECT_EQ(Prefs::GetFloat("f", 0), 1.5f);
    EXPECT_EQ(Prefs::GetString("s"), "t");
}

TEST_F(PlatformPrefs, ChangesAreSavedASecondAfterTheChangeOnPauseAndOnQuit) {
    const fs::path folder = _root / "a";
    Prefs::SetInt("SavedFPS", 60);
    // The delay counts from this first frame after the change: at 10.9 only 0.9 s have passed and
    // nothing is written, at 11.0 the full second is reached.
    Prefs::OnFrame(10.0f);
    Prefs::OnFrame(10.9f);
    EXPECT_EQ(FileText(folder), "<none>");
    Prefs::OnFrame(11.0f);
    EXPECT_EQ(FileText(folder), R"({"SavedFPS":60})");

    Prefs::SetInt("SavedFPS", 90);
    Prefs::OnApplicationPause(true);
    EXPECT_EQ(FileText(folder), R"({"SavedFPS":90})");
    Prefs::SetInt("SavedFPS", 120);
    Prefs::OnQuit();
    EXPECT_EQ(FileText(folder), R"({"SavedFPS":120})");

    // Switching the data directory keeps pending changes with the folder they were made in and
    // loads the other folder's settings.
    Prefs::SetInt("SavedFPS", 144);
    // Called directly and not through UseFolder, whose Reload could hide whether the path change
    // alone saves the 144 and loads the new folder.
    Files::SetPersistentDataPath(_root / "b");
    EXPECT_FALSE(Prefs::HasKey("SavedFPS"));
    EXPECT_EQ(FileText(folder), R"({"SavedFPS":144})");
}

} // namespace
