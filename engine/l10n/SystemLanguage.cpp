/*
 * Turns the process environment into one SystemLanguage number and turns such a number back into
 * its name. GetSystemLanguage returns the override if one is set; otherwise it hands a
 * getenv-based lookup to SystemLanguageFromEnvironment, which splits each variable into entries
 * and passes them to SystemLanguageFromLocaleName. Unknown is the "no answer" value that makes the
 * search move on to the next entry or variable. The override is the only mutable state, and a
 * mutex guards it.
 */
#include "engine/l10n/SystemLanguage.h"

#include <array>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <utility>

namespace Eng {
namespace {

// Indexed by the enumerator's number, so the order must match the enum: index 10 is "English" and
// index 40 is "ChineseSimplified".
constexpr std::array<const char*, 43> kNames = {
    "Afrikaans", "Arabic",   "Basque",    "Belarusian", "Bulgarian",     "Catalan",    "Chinese",
    "Czech",     "Danish",   "Dutch",     "English",    "Estonian",      "Faroese",    "Finnish",
    "French",    "German",   "Greek",     "Hebrew",     "Hungarian",     "Icelandic",  "Indonesian",
    "Italian",   "Japanese", "Korean",    "Latvian",    "Lithuanian",    "Norwegian",  "Polish",
    "Portuguese", "Romanian", "Russian",  "SerboCroatian", "Slovak",     "Slovenian",  "Spanish",
    "Swedish",   "Thai",     "Turkish",   "Ukrainian",  "Vietnamese",    "ChineseSimplified",
    "ChineseTraditional", "Unknown",
};
// Unknown is 42, so 43 names are required. This catches a missing name but not two swapped ones.
static_assert(kNames.size() == static_cast<size_t>(SystemLanguage::Unknown) + 1);

// ISO 639 codes (two letters, and the old or three-letter forms the C library still accepts).
constexpr std::pair<std::string_view, SystemLanguage> kCodes[] = {
    {"af", SystemLanguage::Afrikaans},  {"ar", SystemLanguage::Arabic},     {"eu", SystemLanguage::Basque},
    {"be", SystemLanguage::Belarusian}, {"bg", SystemLanguage::Bulgarian},  {"ca", SystemLanguage::Catalan},
    {"cs", SystemLanguage::Czech},      {"da", SystemLanguage::Danish},     {"nl", SystemLanguage::Dutch},
    {"en", SystemLanguage::English},    {"et", SystemLanguage::Estonian},   {"fo", SystemLanguage::Faroese},
    {"fi", SystemLanguage::Finnish},    {"fr", SystemLanguage::French},     {"de", SystemLanguage::German},
    {"el", SystemLanguage::Greek},      {"he", SystemLanguage::Hebrew},     {"iw", SystemLanguage::Hebrew},
    {"hu", SystemLanguage::Hungarian},  {"is", SystemLanguage::Icelandic},  {"id", SystemLanguage::Indonesian},
    {"in", SystemLanguage::Indonesian}, {"it", SystemLanguage::Italian},    {"ja", SystemLanguage::Japanese},
    {"ko", SystemLanguage::Korean},     {"lv", SystemLanguage::Latvian},    {"lt", SystemLanguage::Lithuanian},
    {"no", SystemLanguage::Norwegian},  {"nb", SystemLanguage::Norwegian},  {"nn", SystemLanguage::Norwegian},
    {"pl", SystemLanguage::Polish},     {"pt", SystemLanguage::Portuguese}, {"ro", SystemLanguage::Romanian},
    {"ru", SystemLanguage::Russian},    {"sh", SystemLanguage::SerboCroatian}, {"sr", SystemLanguage::SerboCroatian},
    {"hr", SystemLanguage::SerboCroatian}, {"bs", SystemLanguage::SerboCroatian}, {"sk", SystemLanguage::Slovak},
    {"sl", SystemLanguage::Slovenian},  {"es", SystemLanguage::Spanish},    {"sv", SystemLanguage::Swedish},
    {"th", SystemLanguage::Thai},       {"tr", SystemLanguage::Turkish},    {"uk", SystemLanguage::Ukrainian},
    {"vi", SystemLanguage::Vietnamese}, {"zh", SystemLanguage::Chinese},
};

// ASCII only, so the result does not depend on the C locale in force, as tolower would.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Stops at the first character that is not a letter: "vi_VN.UTF-8" gives "vi", and "_VN" gives an
// empty string.
std::string LowerToken(std::string_view s) {
    std::string out;
    for (char c : s) {
        if (!IsAlpha(c)) break;
        out.push_back(Lower(c));
    }
    return out;
}

// Guards s_override, which is both read and written under it.
std::mutex s_overrideMutex;
std::optional<SystemLanguage> s_override;

} // namespace

const char* SystemLanguageName(SystemLanguage language) {
    const auto i = static_cast<int32_t>(language);
    // An enum with a fixed underlying type can hold any int32_t, for example one cast from a
    // stored number, so the index is checked at both ends.
    if (i < 0 || i >= static_cast<int32_t>(kNames.size())) return "Unknown";
    return kNames[static_cast<size_t>(i)];
}

SystemLanguage SystemLanguageFromLocaleName(std::string_view name) {
    // language[_territory][.codeset][@modifier], or language-Script/Region as some desktops write it.
    const std::string language = LowerToken(name);
    // Three letters are let through for "zho" and "chi"; a longer word such as "english" is not a
    // code.
    if (language.empty() || language.size() > 3) return SystemLanguage::Unknown;
    if (language == "c" || language == "posix") return SystemLanguage::Unknown;

    if (language == "zh" || language == "zho" || language == "chi") {
        // LowerToken yields one character per letter it reads, so its size is also the offset of
        // the separator in the original name.
        std::string_view rest = name.substr(language.size());
        std::string region;
        if (!rest.empty() && (rest[0] == '_' || rest[0] == '-')) region = LowerToken(rest.substr(1));
        // Only the token right after the separator decides: "zh_TW.UTF-8" gives "tw", while
        // "zh-Hans-HK" gives "hans" and is Simplified despite its region.
        if (region == "cn" || region == "sg" || region == "hans") return SystemLanguage::ChineseSimplified;
        if (region == "tw" || region == "hk" || region == "mo" || region == "hant")
            return SystemLanguage::ChineseTraditional;
        // A bare "zh", or one with another region, stays plain Chinese.
        return SystemLanguage::Chinese;
    }
    // Only the language part is compared, so "pt-BR" and "pt_PT" both give Portuguese.
    for (const auto& [code, lang] : kCodes)
        if (code == language) return lang;
    return SystemLanguage::Unknown;
}

SystemLanguage SystemLanguageFromEnvironment(const EnvironmentLookup& lookup) {
    // Calling an empty std::function would throw.
    if (!lookup) return SystemLanguage::Unknown;
    for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        std::optional<std::string> value = lookup(var);
        if (!value || value->empty()) continue;
        // A view into value, which stays alive until the next variable is looked up.
        std::string_view v = *value;
        // LANGUAGE is a priority list ("vi:en"); its first entry that names a language counts.
        while (!v.empty()) {
            const size_t colon = v.find(':');
            // Without a colon, find returns npos and substr takes the whole remainder.
            const std::string_view entry = v.substr(0, colon);
            const SystemLanguage lang = SystemLanguageFromLocaleName(entry);
            // For "C:vi" the first entry gives Unknown, the prefix "C:" is dropped, and "vi" gives
            // Vietnamese.
            if (lang != SystemLanguage::Unknown) return lang;
            if (colon == std::string_view::npos) break;
            v.remove_prefix(colon + 1);
        }
    }
    return SystemLanguage::Unknown;
}

SystemLanguage GetSystemLanguage() {
    {
        std::lock_guard lock(s_overrideMutex);
        if (s_override) return *s_override;
    }
    // Nothing is cached, so a changed variable shows up on the next call. The lock has already
    // been released here.
    return SystemLanguageFromEnvironment([](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        if (!v) return std::nullopt;
        // Copied because a later change to the environment may invalidate the pointer getenv
        // returned.
        return std::string(v);
    });
}

void SetSystemLanguageOverride(std::optional<SystemLanguage> language) {
    std::lock_guard lock(s_overrideMutex);
    s_override = language;
}

} // namespace Eng
