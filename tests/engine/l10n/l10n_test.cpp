// Locales and string tables, localised strings, formatting, upper-casing and the device language.
#include "engine/l10n/Format.h"
#include "engine/l10n/Localization.h"
#include "engine/l10n/SystemLanguage.h"
#include "engine/l10n/Utf8.h"
#include "tests/support/EngineFixture.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace Eng;
using TestSupport::LogCapture;

namespace {

// The temporary stream closes at the end of its statement, so the file is complete when the
// function returns. Binary mode writes the bytes as given, without newline translation.
void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Three locales with a "common_table" each, in a folder of the test's own.
class Localization : public ::testing::Test {
protected:
    void SetUp() override {
        // The settings are static and outlive a test, so each test starts from a reset and leaves
        // one behind. The tables are written before the root is set, and the root is set before
        // the locales.
        LocalizationSettings::Reset();
        _root = TestSupport::MakeTempFolder("eng-l10n-");
        WriteFile(_root / "en" / "common_table.json", R"({"play": "Play", "greet": "Hello {0}"})");
        WriteFile(_root / "vi" / "common_table.json", R"({"play": "Chơi", "greet": "Xin chào {0}"})");
        WriteFile(_root / "fr" / "common_table.json", R"({"play": "Jouer", "greet": "Bonjour {0}"})");
        LocalizationSettings::SetTablesRoot(_root);
        // The order matters: tests select by index, 0 for en, 1 for vi and 2 for fr. The tests
        // also rely on en being in force at the start.
        LocalizationSettings::SetAvailableLocales(
            {{"en", "English", ""}, {"vi", "Tiếng Việt", ""}, {"fr", "Français", ""}});
    }
    void TearDown() override {
        LocalizationSettings::Reset();
        fs::remove_all(_root);
    }

    fs::path _root;
};

// Keeps the reported texts in order, so a test sees both how often a handler ran and with what.
// OnText is a member function so that it can be bound with Handler::Bind.
struct Receiver {
    std::vector<std::string> texts;
    void OnText(const std::string& t) { texts.push_back(t); }
};

TEST_F(Localization, LocalizedStringReportsAtOnceAndAfterEveryLocaleChange) {
    LocalizedString play("common_table", "play");
    Receiver a;
    play.StringChanged += [&a](const std::string& t) { a.OnText(t); };
    EXPECT_EQ(a.texts, (std::vector<std::string>{"Play"})) << "reported when the handler is added";

    LocalizationSettings::SelectLocaleAt(1);
    EXPECT_EQ(LocalizationSettings::SelectedLocale().code, "vi");
    // Only the code is given; it is enough to find the locale in the list.
    LocalizationSettings::SetSelectedLocale({"fr"});
    EXPECT_EQ(a.texts, (std::vector<std::string>{"Play", "Chơi", "Jouer"}));

    // Selecting the locale in force reports nothing; an unknown one is refused.
    LocalizationSettings::SetSelectedLocale({"fr"});
    {
        LogCapture log;
        LocalizationSettings::SetSelectedLocale({"de"});
        EXPECT_EQ(log.Count(LogType::Warning), 1);
    }
    // Neither the repeated fr nor the refused de added a text, so the count is still the three
    // from above.
    EXPECT_EQ(a.texts.size(), 3u);
    EXPECT_EQ(LocalizationSettings::SelectedLocale().code, "fr");

    // A handler bound to a receiver is removed by identity; a copy carries no handlers; a
    // string that went away is simply not reported.
    Receiver b;
    // The handler is kept in a variable because the same one is needed again for the removal.
    // Adding it reports the current text at once, which is the single Jouer that b ends up with.
    auto bound = LocalizedString::Handler::Bind(&b, &Receiver::OnText);
    play.StringChanged += bound;
    LocalizedString copy = play;
    EXPECT_EQ(copy.StringChanged.count(), 0u);
    // This string has its own handler and is destroyed before the next locale change. Its receiver
    // c therefore keeps just the text it got when the handler was added.
    auto gone = std::make_unique<LocalizedString>("common_table", "greet");
    Receiver c;
    gone->StringChanged += LocalizedString::Handler::Bind(&c, &Receiver::OnText);
    gone.reset();
    play.StringChanged -= bound;
    // This change is what puts the steps above to the test: of the three receivers only a is still
    // attached and gets a new text.
    LocalizationSettings::SelectLocaleAt(0);
    EXPECT_EQ(b.texts, (std::vector<std::string>{"Jouer"}));
    EXPECT_EQ(c.texts, (std::vector<std::string>{"Bonjour {0}"}));
    EXPECT_EQ(a.texts.back(), "Play");
    EXPECT_EQ(copy.GetLocalizedString(), "Play") << "asked anew at each call";
}

TEST_F(Localization, AssigningAStringKeepsItsHandlersWhetherCopiedOrMoved) {
    struct Case {
        const char* name;
        // Both parameters are plain references, so that copying and moving fit one function
        // pointer type; a lambda without captures converts to it.
        void (*assign)(LocalizedString& target, LocalizedString& source);
    };
    const Case cases[] = {
        {"copy", [](LocalizedString& t, LocalizedString& s) { t = s; }},
        {"move", [](LocalizedString& t, LocalizedString& s) { t = std::move(s); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The previous case ends with fr selected, so each case goes back to en before it adds
        // handlers.
        LocalizationSettings::SelectLocaleAt(0);
        LocalizedString label("common_table", "play");
        Receiver shown;
        label.StringChanged += LocalizedString::Handler::Bind(&shown, &Receiver::OnText);
        LocalizedString other("common_table", "greet");
        Receiver otherShown;
        other.StringChanged += LocalizedString::Handler::Bind(&otherShown, &Receiver::OnText);

        // Assignment replaces what the string refers to, not who listens. The target's one handler
        // is called at once with the new text, so it has Play and then Hello {0}.
        k.assign(label, other);
        EXPECT_EQ(label.TableEntryReference, "greet");
        EXPECT_EQ(label.StringChanged.count(), 1u);
        EXPECT_EQ(shown.texts, (std::vector<std::string>{"Play", "Hello {0}"}));
        LocalizationSettings::SelectLocaleAt(2);
        EXPECT_EQ(shown.texts.back(), "Bonjour {0}");
        // The two texts are the one on adding and the one after the change to fr. This holds for
        // the move too, so a string that was moved from still reports to its handlers.
        EXPECT_EQ(otherShown.texts.size(), 2u) << "the source's handler stays with the source";
    }
}

TEST_F(Localization, MissingEntryAnswersAMarkerAndWarnsOnce) {
    LogCapture log;
    const std::string expected = "[missing: common_table/weapon_99]";
    EXPECT_EQ(LocalizationSettings::GetLocalizedString("common_table", "weapon_99"), expected);
    EXPECT_EQ(LocalizedString("common_table", "weapon_99").GetLocalizedString(), expected);
    // The missing entry is asked for through the settings, through a LocalizedString and in a
    // second locale. All three give the marker, yet only one warning is logged: a change of locale
    // does not make it new.
    LocalizationSettings::SelectLocaleAt(2);
    EXPECT_EQ(LocalizationSettings::GetLocalizedString("common_table", "weapon_99"), expected);
    EXPECT_EQ(log.Count(LogType::Warning), 1);
    EXPECT_EQ(log.CountContaining("weapon_99"), 1);
    // The Try form answers nullopt instead of the marker, so a caller can tell a missing entry
    // from a text.
    EXPECT_EQ(LocalizationSettings::TryGetLocalizedString("common_table", "weapon_99"), std::nullopt);
}

TEST_F(Localization, TableThatCannotBeReadIsAnErrorNamingTheFile) {
    // Three kinds of damage: JSON that breaks off, valid JSON whose root is a list instead of an
    // object, and an object with one value that is not text. The absent_table used below is not
    // written at all.
    WriteFile(_root / "en" / "broken_table.json", R"({"a": "x",)");
    WriteFile(_root / "en" / "list_table.json", R"(["a", "b"])");
    WriteFile(_root / "en" / "mixed_table.json", R"({"a": "x", "b": 3})");
    struct Case {
        std::string table;
        std::string fileMention;
    };
    for (const Case& c : {Case{"broken_table", "broken_table.json"}, Case{"list_table", "list_table.json"},
                          Case{"absent_table", "absent_table.json"}}) {
        SCOPED_TRACE(c.table);
        LogCapture log;
        EXPECT_EQ(LocalizationSettings::GetLocalizedString(c.table, "a"), "[missing: " + c.table + "/a]");
        // The second request gives the same marker without a second error, so a table that failed
        // to load does not log again at each lookup.
        EXPECT_EQ(LocalizationSettings::GetLocalizedString(c.table, "a"), "[missing: " + c.table + "/a]");
        EXPECT_EQ(log.Count(LogType::Error), 1) << "once per file";
        EXPECT_EQ(log.CountContaining(c.fileMention), 1);
    }
    {
        LogCapture log;
        // One bad value does not cost the whole table: b is reported as a warning, and a is still
        // served.
        EXPECT_EQ(LocalizationSettings::GetLocalizedString("mixed_table", "a"), "x") << "good entries stay";
        EXPECT_EQ(log.Count(LogType::Warning), 1) << "the entry that is not text";
    }
    // A name that could leave the folder is never turned into a path.
    EXPECT_TRUE(LocalizationSettings::TablePath("en", "../secret").empty());
    // The locale code is checked as well as the table name, since both become parts of the path.
    // An empty path is the refusal.
    EXPECT_TRUE(LocalizationSettings::TablePath("../en", "common_table").empty());
    EXPECT_EQ(LocalizationSettings::GetLocalizedString("../en/common_table", "play"),
              "[missing: ../en/common_table/play]");
}

TEST(Format, PositionalPlaceholdersAndBadPatternsShownRaw) {
    EXPECT_EQ(Format("map_name_{0}", 11), "map_name_11");
    EXPECT_EQ(Format("{1} {0}", "a", "b"), "b a");
    EXPECT_EQ(Format("{0:02}:{1:02}", 3, 7), "03:07");
    EXPECT_EQ(Format("+{0} <sprite=0>", int64_t{1234567}), "+1234567 <sprite=0>") << "no grouping";
    EXPECT_EQ(Format("Xin chào {0}", std::string("Đức")), "Xin chào Đức");

    // Each bad pattern is logged once per run, so make them fresh when the test repeats.
    static int run = 0;
    ++run;
    // Three kinds of bad pattern: a brace that is not closed, an index 1 when only argument 0
    // exists, and a closing brace without an opening one.
    for (const char* base : {"Nhiệm vụ {0", "Gagnez {1} pièces", "Score }{0}"}) {
        const std::string bad = std::to_string(run) + " " + base;
        SCOPED_TRACE(bad);
        LogCapture log;
        EXPECT_EQ(Format(bad, 5), bad);
        EXPECT_EQ(log.Count(LogType::Error), 1);
        EXPECT_EQ(log.CountContaining(bad), 1) << "the message names the pattern";
    }
}

TEST(Format, HugeFieldWidthsAndPrecisionsShowThePatternRawInsteadOfBuildingTheText) {
    // Fresh patterns per repeat: each bad one is logged once per run.
    static int run = 0;
    ++run;
    const std::string tag = std::to_string(run) + " ";
    // The limit is 64, so 65 is the first width refused, with or without zero padding. The nested
    // forms would take their size from the second argument, 1'000'000'000. The last width is 2^32
    // + 1, which would pass as 1 if it were cut to 32 bits.
    for (const char* base : {"{0:999999999}", "{0:>65}", "{0:065}", "{0:.1000}", "{0:*^99999.3}", "{0:{1}}",
                             "{0:.{1}}", "x {0} {1:4294967297}"}) {
        const std::string bad = tag + base;
        SCOPED_TRACE(bad);
        LogCapture log;
        EXPECT_EQ(Format(bad, 5, 1'000'000'000), bad);
        EXPECT_EQ(log.Count(LogType::Error), 1);
        EXPECT_EQ(log.CountContaining(bad), 1) << "the message names the pattern";
        // The second call still returns the raw pattern, but the error count stays at 1.
        EXPECT_EQ(Format(bad, 5, 1'000'000'000), bad);
        EXPECT_EQ(log.Count(LogType::Error), 1) << "logged once";
    }
    // Up to the limit the field is built; escaped braces and fills are not sizes.
    EXPECT_EQ(Format("{0:64}", 7).size(), 64u);
    // For a string the precision is a maximum length, so 100 letters are cut to 64.
    EXPECT_EQ(Format("{0:.64}", std::string(100, 'a')).size(), 64u);
    // Here the first 9 is the fill character and 4 the width, so 7 becomes 9997. The doubled
    // braces print as single ones, and the digits between them are plain text.
    EXPECT_EQ(Format("{0:9>4}|{{999999}}", 7), "9997|{999999}");
}

TEST(Utf8Text, UpperCasingKeepsDiacritics) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Where a byte escape is followed by a letter, the literal is split in two, because a hex
    // escape would otherwise take in the b as another digit.
    const Case cases[] = {
        {"điện biên", "ĐIỆN BIÊN"},
        {"été", "ÉTÉ"},
        {"đường hầm", "ĐƯỜNG HẦM"},
        {"ơi ư ỹ ậ ỗ", "ƠI Ư Ỹ Ậ Ỗ"},         // Latin Extended-B and Additional
        {"garçon cœur ÿ ñ ø", "GARÇON CŒUR Ÿ Ñ Ø"}, // Latin-1 and Extended-A
        {"Mission 3: win!", "MISSION 3: WIN!"},
        {"straße", "STRAßE"},                  // no single-letter upper case
        {"a\xFF" "b", "A\xFF" "B"},              // a stray byte is kept as it is
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Utf8::ToUpper(c.in), c.out) << c.in;
}

TEST(Utf8Text, LengthAndTruncateCountCodePoints) {
    EXPECT_EQ(Utf8::Length("điện biên"), 9u);
    EXPECT_EQ(Utf8::Length("abc"), 3u);
    // The byte E1 opens a three-byte sequence, but only one continuation byte follows. So a, E1,
    // BB and b count as one each, which makes 4.
    EXPECT_EQ(Utf8::Length("a\xE1\xBB" "b"), 4u) << "a cut sequence counts byte by byte";
    EXPECT_EQ(Utf8::Truncate("điện biên", 4), "điện");
    EXPECT_EQ(Utf8::Truncate("ệ", 0), "");
    EXPECT_EQ(Utf8::Truncate("abc", 10), "abc");
    // Truncating at every length gives whole code points only.
    const std::string text = "Tiếng Việt 🎯 été";
    // The text mixes characters of one to four bytes, so a cut made by bytes would sooner or later
    // split one. Each cut must have n code points, be a prefix of the text and decode without an
    // invalid step to its end.
    for (size_t n = 0; n <= Utf8::Length(text); ++n) {
        const std::string cut = Utf8::Truncate(text, n);
        EXPECT_EQ(Utf8::Length(cut), n);
        EXPECT_EQ(text.compare(0, cut.size(), cut), 0);
        for (std::string_view rest = cut; !rest.empty();) {
            auto d = Utf8::DecodeFirst(rest);
            ASSERT_TRUE(d.valid) << "cut at " << n;
            rest.remove_prefix(d.length);
        }
    }
}

TEST(SystemLanguageTest, EnvironmentIsParsedInPrecedenceOrder) {
    using Env = std::map<std::string, std::string>;
    struct Case {
        Env env;
        SystemLanguage expected;
    };
    // LANGUAGE comes before LC_ALL, then LC_MESSAGES, then LANG. A value of C names no language,
    // so the search goes on to the next variable. Encoding and modifier suffixes are ignored, and
    // the region matters for Chinese, where TW and CN give different results.
    const Case cases[] = {
        {{{"LANG", "vi_VN.UTF-8"}}, SystemLanguage::Vietnamese},
        {{{"LANG", "fr_FR.UTF-8"}}, SystemLanguage::French},
        {{{"LANG", "en_US"}}, SystemLanguage::English},
        {{{"LC_ALL", "fr_CA.UTF-8"}, {"LANG", "en_US.UTF-8"}}, SystemLanguage::French},
        {{{"LC_MESSAGES", "de_DE@euro"}, {"LANG", "en_US.UTF-8"}}, SystemLanguage::German},
        {{{"LANGUAGE", "vi:en"}, {"LC_ALL", "fr_FR.UTF-8"}}, SystemLanguage::Vietnamese},
        {{{"LANGUAGE", ""}, {"LC_ALL", "C"}, {"LANG", "fr_FR.UTF-8"}}, SystemLanguage::French},
        {{{"LANG", "C.UTF-8"}}, SystemLanguage::Unknown},
        {{{"LANG", "POSIX"}}, SystemLanguage::Unknown},
        {{{"LANG", "pt-BR"}}, SystemLanguage::Portuguese},
        {{{"LANG", "zh_TW.UTF-8"}}, SystemLanguage::ChineseTraditional},
        {{{"LANG", "zh_CN.UTF-8"}}, SystemLanguage::ChineseSimplified},
        {{{"LANG", "nb_NO.UTF-8"}}, SystemLanguage::Norwegian},
        {{{"LANG", "xx_YY.UTF-8"}}, SystemLanguage::Unknown},
        {{{"LANG", "english"}}, SystemLanguage::Unknown},
        {{}, SystemLanguage::Unknown},
    };
    for (const Case& c : cases) {
        // The environment is passed in as a function, so the cases do not depend on the machine
        // that runs them. A variable that is not set gives nullopt, which differs from one set to
        // an empty text.
        auto lookup = [&c](const char* name) -> std::optional<std::string> {
            auto it = c.env.find(name);
            if (it == c.env.end()) return std::nullopt;
            return it->second;
        };
        std::string where;
        for (auto& [k, v] : c.env) where += k + "=" + v + " ";
        EXPECT_EQ(SystemLanguageFromEnvironment(lookup), c.expected) << where;
    }

    // The numbers are stored in the player's settings: they never change.
    EXPECT_EQ(static_cast<int>(SystemLanguage::English), 10);
    EXPECT_EQ(static_cast<int>(SystemLanguage::French), 14);
    EXPECT_EQ(static_cast<int>(SystemLanguage::Vietnamese), 39);
    EXPECT_EQ(static_cast<int>(SystemLanguage::Unknown), 42);
    EXPECT_STREQ(SystemLanguageName(SystemLanguage::Vietnamese), "Vietnamese");
    // A number outside the list still gets a name, so a stored value that is not known can be
    // printed.
    EXPECT_STREQ(SystemLanguageName(static_cast<SystemLanguage>(999)), "Unknown");

    SetSystemLanguageOverride(SystemLanguage::French);
    EXPECT_EQ(GetSystemLanguage(), SystemLanguage::French);
    // The override is global state. It is cleared here so that tests that run later in the same
    // process do not see French.
    SetSystemLanguageOverride(std::nullopt);
}

} // namespace
