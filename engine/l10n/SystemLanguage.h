#pragma once
// The device's language, as a number that stays the same from one release to the next (it is
// stored in the player's settings).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Eng {

// Stable numbers: never renumber or reorder; add new languages before Unknown only by giving
// them numbers after the last one.
enum class SystemLanguage : int32_t {
    Afrikaans = 0,
    Arabic = 1,
    Basque = 2,
    Belarusian = 3,
    Bulgarian = 4,
    Catalan = 5,
    Chinese = 6,
    Czech = 7,
    Danish = 8,
    Dutch = 9,
    English = 10,
    Estonian = 11,
    Faroese = 12,
    Finnish = 13,
    French = 14,
    German = 15,
    Greek = 16,
    Hebrew = 17,
    Hungarian = 18,
    Icelandic = 19,
    Indonesian = 20,
    Italian = 21,
    Japanese = 22,
    Korean = 23,
    Latvian = 24,
    Lithuanian = 25,
    Norwegian = 26,
    Polish = 27,
    Portuguese = 28,
    Romanian = 29,
    Russian = 30,
    SerboCroatian = 31,
    Slovak = 32,
    Slovenian = 33,
    Spanish = 34,
    Swedish = 35,
    Thai = 36,
    Turkish = 37,
    Ukrainian = 38,
    Vietnamese = 39,
    ChineseSimplified = 40,
    ChineseTraditional = 41,
    Unknown = 42,
};

// The enumerator's name ("English", "Vietnamese", ...); "Unknown" for a number that names none.
const char* SystemLanguageName(SystemLanguage language);

// The language of a POSIX locale name such as "vi_VN.UTF-8", "fr_FR@euro", "en", "pt-BR" or
// "zh_TW"; Unknown for "C", "POSIX", an empty name or a language not listed above.
SystemLanguage SystemLanguageFromLocaleName(std::string_view localeName);

// Reads an environment variable; nullopt when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;

// The language the environment asks for, looking at LANGUAGE (its first entry), LC_ALL,
// LC_MESSAGES and LANG in that order; the first one that names a language wins ("C", "POSIX"
// and empty values are passed over). Unknown when none does.
SystemLanguage SystemLanguageFromEnvironment(const EnvironmentLookup& lookup);

// The device's language: the override when one is set, else the process environment's.
SystemLanguage GetSystemLanguage();
// Tests (and a command-line flag) may fix the device language; nullopt goes back to the environment.
void SetSystemLanguageOverride(std::optional<SystemLanguage> language);

} // namespace Eng
