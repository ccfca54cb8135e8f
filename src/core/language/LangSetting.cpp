/*
 * Fills the drop-down from the manager's list and sends the player's picks back to the manager by
 * position.
 */
#include "src/core/language/LangSetting.h"

#include "engine/l10n/SystemLanguage.h"
#include "engine/log/Log.h"
#include "src/core/language/LanguageManager.h"

#include <vector>

namespace MorvaGames {

void LangSetting::Start() {
    LanguageManager* manager = LanguageManager::Instance();
    Eng::Dropdown* dropdown = dropdownLang.get();
    if (!manager || !dropdown) {
        Eng::Log::Warning(std::string("LangSetting on '") + gameObject().name() + "': " +
                          (manager ? "no drop-down is set" : "there is no LanguageManager"));
        return;
    }
    std::vector<Eng::Dropdown::OptionData> options;
    options.reserve(manager->Languages().size());
    for (const auto& entry : manager->Languages())
        options.push_back({Eng::SystemLanguageName(entry.language), entry.languageIcon, Eng::Color::white()});
    dropdown->AddOptions(options);
    dropdown->onValueChanged += Eng::Event<int>::Handler::Bind(this, &LangSetting::OnChangeLang);
    // The handler is already bound, so a notifying set would store a choice the player never made.
    // Language() is null until the manager has chosen an entry; the drop-down's selection is then
    // left as it is.
    if (const SystemLanguageData* current = manager->Language()) dropdown->SetValueWithoutNotify(current->index);
}

void LangSetting::OnChangeLang(int index) {
    if (LanguageManager* manager = LanguageManager::Instance()) manager->OnChangeLanguage(index);
}

} // namespace MorvaGames
