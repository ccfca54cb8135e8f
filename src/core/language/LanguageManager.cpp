/*
 * Registers one manager, chooses the language at start and applies later picks. A pick updates the
 * entry in force, then the stored number, then the locale; the start path skips the store.
 */
#include "src/core/language/LanguageManager.h"

#include "engine/core/Engine.h"
#include "engine/l10n/Localization.h"
#include "engine/log/Log.h"
#include "engine/platform/Prefs.h"

#include <fmt/format.h>

namespace MorvaGames {

void LanguageManager::Awake() {
    if (instance && instance.get() != this) {
        Eng::Destroy(&gameObject());
        return;
    }
    instance = Eng::Ref<LanguageManager>(this);
    Eng::DontDestroyOnLoad(&gameObject());
}

void LanguageManager::Start() { InitLanguageData(); }

void LanguageManager::InitLanguageData() {
    if (languages.empty()) {
        Eng::Log::Error("LanguageManager: the language list is empty; the locale stays as it is");
        return;
    }
    const int32_t stored =
        Eng::Prefs::GetInt(LanguagePrefs, static_cast<int32_t>(Eng::GetSystemLanguage()));
    // The first entry is the fallback. With entries numbered 10 and 39, a stored 39 picks the
    // second, while a stored 22 matches neither and leaves the first.
    const SystemLanguageData* chosen = &languages.front();
    for (const auto& entry : languages) {
        if (static_cast<int32_t>(entry.language) == stored) {
            chosen = &entry;
            break;
        }
    }
    language = *chosen;
    Eng::LocalizationSettings::SelectLocaleAt(language->index);
}

void LanguageManager::OnChangeLanguage(int index) {
    if (index < 0 || static_cast<size_t>(index) >= languages.size()) {
        Eng::Log::Warning(fmt::format("LanguageManager: there is no language at position {} (the list has {}); "
                                      "the language stays",
                                      index, languages.size()));
        return;
    }
    language = languages[static_cast<size_t>(index)];
    Eng::Prefs::SetInt(LanguagePrefs, static_cast<int32_t>(language->language));
    // Passes the list position, not the entry's own `index`; the two agree only while entry i has
    // index i.
    Eng::LocalizationSettings::SelectLocaleAt(index);
}

void LanguageManager::OnChangeLanguage(const SystemLanguageData& data) {
    // No range check here: `data` need not be in the list, and its `index` goes to the locale
    // service as given.
    language = data;
    Eng::Prefs::SetInt(LanguagePrefs, static_cast<int32_t>(data.language));
    Eng::LocalizationSettings::SelectLocaleAt(data.index);
}

} // namespace MorvaGames
