#pragma once
#include "engine/core/Component.h"
#include "src/core/language/SystemLanguageData.h"

#include <optional>
#include <vector>

namespace MorvaGames {

// Owns the language list and the player's choice, and selects the matching locale of the
// localisation service. One per run: a second manager that wakes while the first lives removes
// its whole scene object. The registered manager keeps its object across scene loads.
//
// The stored setting "LanguagePlayer" holds the chosen entry's device-language number; it is
// written only when the player picks a language.
class LanguageManager : public Eng::Behaviour {
public:
    static constexpr const char* LanguagePrefs = "LanguagePlayer";

    // Editor data: at least one entry; entry i has index i and the locale at position i.
    std::vector<SystemLanguageData> languages;

    // The registered manager (nullptr before one wakes and once it is destroyed).
    static LanguageManager* Instance() { return instance.get(); }
    // The entry in force: nullptr from wake to start.
    const SystemLanguageData* Language() const { return language ? &*language : nullptr; }
    const std::vector<SystemLanguageData>& Languages() const { return languages; }

    // Chooses the entry at list position `index`, stores its language number and selects the
    // locale at `index`. A position outside the list changes nothing (a warning is logged).
    void OnChangeLanguage(int index);
    // The same for a given entry (its `index` selects the locale).
    void OnChangeLanguage(const SystemLanguageData& data);

    // The choice at start: the stored number (the device's language when nothing is stored)
    // picks the first entry with that number, else the first entry. Writes nothing.
    void InitLanguageData();

protected:
    void Awake() override;
    void Start() override;

private:
    std::optional<SystemLanguageData> language;
    static inline Eng::Ref<LanguageManager> instance;
};

} // namespace MorvaGames
