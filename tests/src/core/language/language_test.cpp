// The player's language: the choice at start and on a change, the labels that follow it, the
// look-ups, and the string tables of the three languages.
#include "content/language/LanguageContent.h"
#include "src/core/language/LangSetting.h"
#include "src/core/language/LanguageManager.h"
#include "src/core/language/LocaleHelper.h"
#include "src/core/language/LocaleInventoryHelper.h"
#include "src/core/language/LocaleMapBattleHelper.h"
#include "src/core/language/LocaleTables.h"
#include "src/core/language/LocalizeStrEvent.h"
#include "src/game_data/records/GameEnums.h"

#include "engine/assets/Assets.h"
#include "engine/l10n/Format.h"
#include "engine/l10n/Localization.h"
#include "engine/l10n/SystemLanguage.h"
#include "engine/platform/Files.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "tests/support/EngineFixture.h"

#include <nlohmann/json.hpp>

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace MorvaGames;
using MorvaGames::LanguageSystem::LocalizeStrEvent;

namespace {

// Runs the language manager, the settings drop-down and the localised labels against the game's
// real locales, then checks the string tables themselves. A choice travels from the drop-down or
// the stored setting through the manager to the localisation service, and labels and look-ups take
// their text from there. The manager has to be started before a test changes the language through
// it. The table tests need no engine: they read the JSON files and the game's sources directly.
// The order of the locales matters, since a manager's entry selects its locale by position.
const std::vector<std::string> kLocales = {"en", "vi", "fr"};
// Both the key test and the placeholder test walk this list. A table that the code asks for but
// that is not listed here fails the key test as unknown.
const std::vector<std::string> kTables = {"common_table", "inventory_table", "map-battle_table", "mission_table"};

// The game's locales and string tables, a settings store of the test's own and a fixed device
// language; managers come from the content's template.
class LanguageTest : public TestSupport::EngineTest {
protected:
    // The folder is set before the settings are reloaded, so each test starts from an empty store.
    // The localisation service is reset before the content is registered, which clears what an
    // earlier test left and keeps the locales added here.
    void SetUp() override {
        _data = TestSupport::MakeTempFolder("language-");
        Eng::Files::SetPersistentDataPath(_data);
        Eng::Prefs::Reload();
        Eng::LocalizationSettings::Reset();
        Content::RegisterLanguageContent();
        Eng::SetSystemLanguageOverride(Eng::SystemLanguage::English);
    }
    // The device language, the locales and the data path are shared by the whole process, so they
    // are put back before the next test.
    void TearDown() override {
        Eng::SetSystemLanguageOverride(std::nullopt);
        Eng::LocalizationSettings::Reset();
        Eng::Files::SetPersistentDataPath({});
        fs::remove_all(_data);
    }

    // A manager made from the template, woken and started.
    LanguageManager* StartManager() {
        Eng::GameObject* tmpl = Eng::Assets::GetTemplate(Content::kLanguageManagerTemplate);
        EXPECT_NE(tmpl, nullptr);
        auto* manager = Eng::Instantiate(*tmpl)->GetComponent<LanguageManager>();
        // Gives the new manager the frame it needs to start, so that the callers find a language
        // already chosen.
        Frame();
        return manager;
    }

    // A label with a LocalizeStrEvent on the same object, enabled once its fields are set.
    LocalizeStrEvent* MakeLabel(const std::string& table, const std::string& key, bool upper) {
        auto* go = Eng::GameObject::Create("label");
        go->SetActive(false);
        go->AddComponent<Eng::Text>();
        // The label reference is left unset on purpose: the component has to find the Text on its
        // own object.
        auto* e = go->AddComponent<LocalizeStrEvent>();
        e->localizedString = Eng::LocalizedString(table, key);
        e->isUpper = upper;
        go->SetActive(true);
        return e;
    }

    // Asks the service and not the manager, so a test can tell whether the manager's entry and the
    // locale in force agree.
    static std::string Selected() { return Eng::LocalizationSettings::SelectedLocale().code; }
    // Fetches the expected text straight from the service, without the game's look-up helpers, so
    // that the helpers are compared with something other than themselves.
    static std::string Entry(const std::string& table, const std::string& key) {
        return Eng::LocalizationSettings::GetLocalizedString(table, key);
    }

    fs::path _data;
};

// One start of the game: what is stored, what the device speaks, and which locale must come out.
// An empty optional means the setting is absent, which is not the same as a stored 0.
struct StartCase {
    const char* name;
    std::optional<int32_t> stored; // "LanguagePlayer" before the start
    Eng::SystemLanguage device;
    const char* locale;            // selected afterwards
};

// gtest finds this overload by the argument's type and prints the case's name in a failure instead
// of the raw bytes of the struct.
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class LanguageStartTest : public LanguageTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(LanguageStartTest, PicksTheStoredOrDeviceLanguageElseTheFirstAndWritesNothing) {
    const StartCase& c = GetParam();
    Eng::SetSystemLanguageOverride(c.device);
    // The setting has to be there before the manager starts, since the language is chosen during
    // the start.
    if (c.stored) Eng::Prefs::SetInt(LanguageManager::LanguagePrefs, *c.stored);
    Eng::LocalizationSettings::SelectLocaleAt(1); // something else is in force before the start

    LanguageManager* manager = StartManager();

    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(LanguageManager::Instance(), manager);
    ASSERT_NE(manager->Language(), nullptr);
    EXPECT_EQ(Selected(), c.locale);
    EXPECT_EQ(kLocales[static_cast<size_t>(manager->Language()->index)], c.locale)
        << "the entry in force names the locale at its index";
    // Starting must not write: the key exists afterwards only if the case put it there, even when
    // the choice fell back to the first language.
    EXPECT_EQ(Eng::Prefs::HasKey(LanguageManager::LanguagePrefs), c.stored.has_value());
    if (c.stored) {
        EXPECT_EQ(Eng::Prefs::GetInt(LanguageManager::LanguagePrefs, -1), *c.stored);
    }
}

// A stored number that matches no entry goes to the first language and not to the device's: with
// 27 stored and a French device the result is "en", although French is in the list.
INSTANTIATE_TEST_SUITE_P(
    Table, LanguageStartTest,
    ::testing::Values(StartCase{"DeviceLanguageListed", std::nullopt, Eng::SystemLanguage::Vietnamese, "vi"},
                      StartCase{"DeviceLanguageNotListed", std::nullopt, Eng::SystemLanguage::German, "en"},
                      StartCase{"StoredBeatsDevice", 14 /* French */, Eng::SystemLanguage::Vietnamese, "fr"},
                      StartCase{"StoredLanguageRemoved", 27 /* Polish */, Eng::SystemLanguage::French, "en"},
                      StartCase{"StoredUnknownNumber", 9999, Eng::SystemLanguage::Vietnamese, "en"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LanguageTest, TheTemplateListsTheLocalesInOrderWithTheirLanguageNames) {
    LanguageManager* manager = StartManager();
    const auto& list = manager->Languages();
    ASSERT_EQ(list.size(), kLocales.size());
    const auto& locales = Eng::LocalizationSettings::AvailableLocales();
    ASSERT_EQ(locales.size(), kLocales.size());
    const char* names[] = {"English", "Vietnamese", "French"};
    for (size_t i = 0; i < list.size(); ++i) {
        // The index must equal the position in the list, because it is used to pick the locale; an
        // entry moved without its index would select the wrong language.
        EXPECT_EQ(list[i].index, static_cast<int32_t>(i));
        EXPECT_EQ(locales[i].code, kLocales[i]);
        EXPECT_STREQ(Eng::SystemLanguageName(list[i].language), names[i]);
        EXPECT_TRUE(list[i].languageIcon) << "entry " << i << " has a flag";
    }
}

// Picking the third option stores the third entry's language number and selects the third
// locale; a restart brings the same language back and the drop-down shows it without firing.
TEST_F(LanguageTest, PickingAndRestartingKeepTheChoice) {
    StartManager();
    // Builds a settings screen while its object is inactive. The recorder is attached before the
    // object wakes, so a value change raised while the screen sets itself up is caught too. The
    // vector is held by reference and has to outlive the drop-down's use.
    auto makeSettings = [&](std::vector<int>& fired) {
        auto* go = Eng::GameObject::Create("settings");
        go->SetActive(false);
        auto* dropdown = go->AddComponent<Eng::Dropdown>();
        dropdown->onValueChanged += [&fired](int v) { fired.push_back(v); };
        go->AddComponent<LangSetting>()->dropdownLang = dropdown;
        go->SetActive(true);
        Frame();
        return dropdown;
    };

    std::vector<int> firedFirst;
    Eng::Dropdown* dropdown = makeSettings(firedFirst);
    ASSERT_EQ(dropdown->options().size(), 3u);
    EXPECT_EQ(dropdown->options()[1].text, "Vietnamese");
    EXPECT_EQ(dropdown->value(), 0);
    EXPECT_TRUE(firedFirst.empty()) << "showing the language in force raises nothing";
    // Showing the screen is not a choice, so nothing may be stored yet.
    EXPECT_FALSE(Eng::Prefs::HasKey(LanguageManager::LanguagePrefs));

    // Made before the pick, so its new text can only come from following the change.
    LocalizeStrEvent* label = MakeLabel("common_table", "settings_str", false);
    // Position 2 is French, whose language number is 14: the setting must hold 14 while the
    // service selects "fr".
    dropdown->SetValue(2);
    EXPECT_EQ(Eng::Prefs::GetInt(LanguageManager::LanguagePrefs, -1),
              static_cast<int32_t>(Eng::SystemLanguage::French))
        << "the language number is stored, not the position";
    EXPECT_EQ(Selected(), "fr");
    EXPECT_EQ(label->textLocalized->text(), Entry("common_table", "settings_str"));
    // The comparison above would also pass if both sides gave the same wrong text; the literal
    // pins the real translation.
    EXPECT_EQ(label->textLocalized->text(), "Paramètres");

    // Restart: every object goes, the locale is back at the first, the settings stay.
    for (auto* go : {&LanguageManager::Instance()->gameObject(), &dropdown->gameObject()}) Eng::Destroy(go);
    Frame();
    ASSERT_EQ(LanguageManager::Instance(), nullptr);
    // Puts English back in force, so that "fr" after the restart can only come from the stored
    // setting.
    Eng::LocalizationSettings::SelectLocaleAt(0);

    LanguageManager* again = StartManager();
    EXPECT_EQ(again->Language()->index, 2);
    EXPECT_EQ(Selected(), "fr");
    std::vector<int> firedSecond;
    Eng::Dropdown* dropdownAgain = makeSettings(firedSecond);
    EXPECT_EQ(dropdownAgain->value(), 2);
    EXPECT_TRUE(firedSecond.empty());

    // A position outside the list changes nothing.
    again->OnChangeLanguage(3);
    again->OnChangeLanguage(-1);
    EXPECT_EQ(Selected(), "fr");
    EXPECT_EQ(again->Language()->index, 2);
    // Both refused positions, 3 and -1, are reported, once each. With three entries the valid
    // positions are 0 to 2.
    EXPECT_EQ(log.CountContaining("no language at position"), 2);
}

TEST_F(LanguageTest, LocalizeStrEventFollowsChangesWhileEnabled) {
    StartManager();
    LocalizeStrEvent* upper = MakeLabel("map-battle_table", "map_name_11", true);
    LocalizeStrEvent* plain = MakeLabel("common_table", "settings_str", false);
    Eng::Text* upperLabel = upper->GetComponent<Eng::Text>();
    Eng::Text* plainLabel = plain->GetComponent<Eng::Text>();
    // MakeLabel never sets this reference, so the component must have found the Text by itself.
    EXPECT_EQ(upper->textLocalized.get(), upperLabel) << "the label on its own object";

    EXPECT_EQ(upperLabel->text(), "COMMAND BUNKER") << "text at once on enable";
    EXPECT_EQ(plainLabel->text(), "Settings");

    LanguageManager::Instance()->OnChangeLanguage(1);
    EXPECT_EQ(upperLabel->text(), "HẦM CHỈ HUY") << "non-ASCII letters upper-cased";
    EXPECT_EQ(plainLabel->text(), "Cài đặt");

    plain->SetEnabled(false);
    // The disabled label must miss this change. It keeps the Vietnamese text until it is enabled
    // again, when it has to fetch the current text and not wait for the next change.
    LanguageManager::Instance()->OnChangeLanguage(2);
    EXPECT_EQ(upperLabel->text(), "BUNKER DE COMMANDEMENT");
    EXPECT_EQ(plainLabel->text(), "Cài đặt") << "a disabled label is left alone";
    plain->SetEnabled(true);
    EXPECT_EQ(plainLabel->text(), "Paramètres") << "re-enabling brings the new text";

    // The flag is turned on after the label was enabled: it must be read each time text arrives.
    // The sample has accented and Vietnamese letters, which an ASCII-only conversion would leave
    // in lower case.
    plain->isUpper = true;
    plain->UpdateText("été, đường");
    EXPECT_EQ(plainLabel->text(), "ÉTÉ, ĐƯỜNG");
}

TEST_F(LanguageTest, LookUpsAskTheSelectedLocaleEveryTime) {
    StartManager();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(kLocales[static_cast<size_t>(i)]);
        // Changing the language between rounds shows up a helper that keeps an earlier answer: it
        // would return the previous language's text.
        LanguageManager::Instance()->OnChangeLanguage(i);
        // The key is made from the enum's number: CommandBunker is 11, so the look-up asks for
        // map_name_11.
        EXPECT_EQ(LocaleMapBattleHelper::GetLocalizeName(IDMapBattle::CommandBunker), Entry("map-battle_table", "map_name_11"));
        EXPECT_EQ(LocaleMapBattleHelper::GetLocalizeDetail(IDMapBattle::Sarvo), Entry("map-battle_table", "map_detail_1"));
        EXPECT_EQ(LocaleMapBattleHelper::GetToastLockedBattle(), Entry("map-battle_table", "toast_locked_battle"));
        // The same words are expected in all three languages, so this one is compared with a
        // literal and not with a table entry.
        EXPECT_EQ(LocaleMapBattleHelper::GetToastCommingSoonBattle(), "Comming Soon");
        EXPECT_EQ(LocaleHelper::GetLocale("diff_2_str"), Entry("common_table", "diff_2_str"));
        EXPECT_EQ(LocaleInventoryHelper::GetLocale("weapon_70"), Entry("inventory_table", "weapon_70"));
    }
    // The loop ended at position 2, so French is still in force here.
    EXPECT_EQ(LocaleHelper::GetLocale("diff_2_str"), "Difficile");
    // A missing entry answers the service's marker; the look-ups add nothing of their own.
    EXPECT_EQ(LocaleHelper::GetLocale("no_such_key"), "[missing: common_table/no_such_key]");
    // No range check stands between the number and the key: 42 becomes map_name_42, and the
    // service answers with its marker.
    EXPECT_EQ(LocaleMapBattleHelper::GetLocalizeName(static_cast<IDMapBattle>(42)), "[missing: map-battle_table/map_name_42]");
}

TEST_F(LanguageTest, ASecondManagerRemovesItsWholeObject) {
    LanguageManager* first = StartManager();
    auto* go = Eng::GameObject::Create("second");
    go->SetActive(false);
    auto* sibling = go->AddComponent<Eng::Text>();
    // The second manager gets a full language list before it wakes, so it is removed for being the
    // second one and not for lacking data.
    go->AddComponent<LanguageManager>()->languages = first->languages;
    // These references turn false once their target is destroyed, where a plain pointer could not
    // be tested. The Text beside the manager shows that the whole object goes and not just the
    // component.
    Eng::Ref<Eng::GameObject> secondRef(go);
    Eng::Ref<Eng::Text> siblingRef(sibling);
    go->SetActive(true);
    Frame();
    EXPECT_FALSE(secondRef);
    EXPECT_FALSE(siblingRef);
    EXPECT_EQ(LanguageManager::Instance(), first);
    EXPECT_FALSE(Eng::Prefs::HasKey(LanguageManager::LanguagePrefs));
}

// ---- The string tables -------------------------------------------------------------------------

using Table = std::map<std::string, std::string>;

// Reads one table and reports each problem as a non-fatal failure, so a bad file doesn't hide
// problems in the others. A file that is missing or not an object gives an empty table.
Table LoadTable(const std::string& locale, const std::string& table) {
    const fs::path file = fs::path(GAME_CONTENT_DIR) / "locales" / locale / (table + ".json");
    std::ifstream in(file, std::ios::binary);
    if (!in) ADD_FAILURE() << "cannot open " << file;
    // The last argument turns exceptions off: broken JSON gives a discarded value, which the
    // object check below catches.
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    Table out;
    if (!doc.is_object()) {
        ADD_FAILURE() << file << " is not a JSON object";
        return out;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (!it.value().is_string()) {
            ADD_FAILURE() << file << ": '" << it.key() << "' is not text";
            continue;
        }
        out[it.key()] = it.value().get<std::string>();
    }
    return out;
}

// The "{n}" placeholders of a text ("{0}", "{1:02}").
std::set<std::string> Placeholders(const std::string& text) {
    // A set ignores order and repeats, so a translation may move "{1}" before "{0}" or use one
    // twice. The format part belongs to the entry: "{1}" and "{1:02}" count as different.
    std::set<std::string> out;
    for (size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open + 1)) {
        const size_t close = text.find('}', open);
        if (close == std::string::npos) break;
        // Only a digit straight after the brace makes a placeholder; "{}" and "{name}" are passed
        // over.
        if (open + 1 < close && text[open + 1] >= '0' && text[open + 1] <= '9')
            out.insert(text.substr(open, close - open + 1));
    }
    return out;
}

// Adds one key for each value of an enum, with its number put into the pattern. The value 0 is
// left out, so no table needs an entry for it.
template <class E>
void AddNumbered(std::set<std::pair<std::string, std::string>>& keys, const char* table, const char* pattern) {
    for (const auto& entry : EnumTable<E>::entries)
        if (EnumToInt(entry.value) != 0) keys.insert({table, Eng::Format(pattern, EnumToInt(entry.value))});
}

// Both ends are included, and 0 gives a key here, unlike in AddNumbered: 0 to 3 adds four keys.
void AddRange(std::set<std::pair<std::string, std::string>>& keys, const char* table, const char* pattern, int first,
              int last) {
    for (int i = first; i <= last; ++i) keys.insert({table, Eng::Format(pattern, i)});
}

// Reads the string literals that follow `at` in `s`: `count` of them, separated by commas and
// blanks, before anything else. Fewer than `count` gives an empty list.
std::vector<std::string> LiteralsAfter(const std::string& s, size_t at, size_t count) {
    std::vector<std::string> out;
    auto skipBlanks = [&] {
        while (at < s.size() && (s[at] == ' ' || s[at] == '\n' || s[at] == '\t' || s[at] == '\r')) ++at;
    };
    while (out.size() < count) {
        skipBlanks();
        // Each literal but the first must follow a comma. For the arguments "common_table",
        // "settings_str" and a count of 2, the loop reads the first, passes the comma and the
        // blank, and reads the second.
        if (!out.empty()) {
            if (at >= s.size() || s[at] != ',') return {};
            ++at;
            skipBlanks();
        }
        // An argument that is a variable or an expression ends the reading with an empty list, so
        // the caller skips that call.
        if (at >= s.size() || s[at] != '"') return {};
        // A literal ends at the next quote mark and backslashes get no special treatment, so keys
        // must not contain escaped quotes.
        const size_t end = s.find('"', at + 1);
        if (end == std::string::npos) return {};
        out.push_back(s.substr(at + 1, end - at - 1));
        at = end + 1;
    }
    return out;
}

// Literal keys handed to the look-ups or to a localised string anywhere in the game's code:
// LocaleHelper::GetLocale("key"), LocaleInventoryHelper::GetLocale("key"),
// LocalizedString("table", "key"), LocalizedString{"table", "key"} and
// GetLocalizedString("table", "key").
void AddKeysInSources(std::set<std::pair<std::string, std::string>>& keys) {
    const fs::path root = fs::path(GAME_CONTENT_DIR).parent_path().parent_path();
    // These helpers take only a key, so the table is supplied here by the helper's name.
    const std::pair<const char*, const char*> lookUps[] = {{"LocaleHelper::GetLocale(", "common_table"},
                                                           {"LocaleInventoryHelper::GetLocale(", "inventory_table"}};
    for (const char* folder : {"src", "content"}) {
        // The iterator throws if the folder doesn't exist, so a wrong root fails the test instead
        // of quietly finding no keys.
        for (const auto& file : fs::recursive_directory_iterator(root / folder)) {
            const auto ext = file.path().extension();
            if (!file.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            std::ifstream in(file.path(), std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            const std::string s = text.str();
            for (const auto& [call, table] : lookUps) {
                const std::string needle = call;
                for (size_t at = s.find(needle); at != std::string::npos; at = s.find(needle, at + 1)) {
                    auto literal = LiteralsAfter(s, at + needle.size(), 1);
                    if (!literal.empty()) keys.insert({table, literal[0]});
                }
            }
            // The needle is also the tail of GetLocalizedString, so one search covers the type and
            // the function. The check for an opening bracket drops other uses, such as a
            // variable's declaration.
            const std::string pairNeedle = "LocalizedString";
            for (size_t at = s.find(pairNeedle); at != std::string::npos; at = s.find(pairNeedle, at + 1)) {
                const size_t open = at + pairNeedle.size();
                if (open >= s.size() || (s[open] != '(' && s[open] != '{')) continue;
                auto literals = LiteralsAfter(s, open + 1, 2);
                if (literals.size() == 2) keys.insert({literals[0], literals[1]});
            }
        }
    }
}

TEST(LanguageTables, EveryKeyTheGameUsesExistsInEveryLanguage) {
    // The set merges a key that is found both by number and in the sources, so it is reported only
    // once per language.
    std::set<std::pair<std::string, std::string>> keys;
    AddNumbered<BattleDiffType>(keys, LocaleTables::Common, LocaleTables::DiffKey);
    AddRange(keys, LocaleTables::Common, LocaleTables::ScriptingKey, 0, 3); // ScriptingType
    AddRange(keys, LocaleTables::Common, LocaleTables::LoseCauseKey, 0, 2); // GameCauseLose
    // Fixed keys that no number pattern produces. The source scan sees only literals at the call,
    // so a key that is passed through a constant or a variable has to be named here to be checked.
    for (const char* k : {"coming_soon_str", "you_not_enough_item_to_start_str", "play_game_to_earn_star",
                          "shotdown_weapon_str", "your_weapon_was_destroyed_str",
                          "you_will_lose_all_item_when_exit_battle_str", "ally_artillery_alert", "enemy_artillery_alert"})
        keys.insert({LocaleTables::Common, k});
    AddNumbered<IDInventoryItem>(keys, LocaleTables::Inventory, LocaleTables::WeaponKey);
    AddNumbered<IDEnemyInventoryItem>(keys, LocaleTables::Inventory, LocaleTables::WeaponKey);
    AddNumbered<IDMapBattle>(keys, LocaleTables::MapBattle, LocaleTables::MapNameKey);
    AddNumbered<IDMapBattle>(keys, LocaleTables::MapBattle, LocaleTables::MapDetailKey);
    keys.insert({LocaleTables::MapBattle, LocaleTables::ToastLockedBattleKey});
    AddRange(keys, LocaleTables::Mission, LocaleTables::MissionTitleKey, 0, 4); // MissionType
    AddRange(keys, LocaleTables::Mission, LocaleTables::MissionDescKey, 0, 4);
    AddKeysInSources(keys);

    for (const auto& locale : kLocales) {
        std::map<std::string, Table> tables;
        for (const auto& t : kTables) tables[t] = LoadTable(locale, t);
        for (const auto& [table, key] : keys) {
            auto t = tables.find(table);
            // Stops the test, because the next line uses the table that was found. A missing key
            // is only an EXPECT, so one run lists them all.
            ASSERT_NE(t, tables.end()) << "code asks the unknown table '" << table << "' for '" << key << "'";
            EXPECT_TRUE(t->second.count(key)) << locale << "/" << table << " lacks '" << key << "'";
        }
    }
}

TEST(LanguageTables, EveryLanguageHasTheSameKeysAndPlaceholders) {
    for (const auto& table : kTables) {
        // English is the reference: the first inner loop finds keys that a translation lacks, and
        // the second finds keys that only the translation has.
        const Table english = LoadTable("en", table);
        EXPECT_FALSE(english.empty()) << table;
        for (const auto& locale : {"vi", "fr"}) {
            const Table other = LoadTable(locale, table);
            for (const auto& [key, text] : english) {
                auto it = other.find(key);
                if (it == other.end()) {
                    ADD_FAILURE() << locale << "/" << table << " lacks '" << key << "'";
                    continue;
                }
                // A translation that drops "{1}" would lose a value when the text is filled in,
                // and one with an extra placeholder would ask for a value that isn't given.
                EXPECT_EQ(Placeholders(it->second), Placeholders(text)) << locale << "/" << table << "/" << key;
                EXPECT_FALSE(it->second.empty()) << locale << "/" << table << "/" << key;
            }
            for (const auto& [key, text] : other)
                EXPECT_TRUE(english.count(key)) << locale << "/" << table << " has '" << key << "' that en lacks";
        }
    }
}

// French sets a space before ! ? : ; and a line break there would leave the mark alone at the
// start of a line in a narrow banner: the space must be a no-break one.
TEST(LanguageTables, FrenchPunctuationNeverStartsALine) {
    for (const auto& table : kTables) {
        for (const auto& [key, text] : LoadTable("fr", table)) {
            // Each mark is searched with an ordinary space before it. A no-break space has other
            // bytes in UTF-8, so text that uses one doesn't match and passes.
            for (const char* mark : {" !", " ?", " :", " ;"})
                EXPECT_EQ(text.find(mark), std::string::npos) << "fr/" << table << "/" << key << ": " << text;
        }
    }
}

} // namespace
