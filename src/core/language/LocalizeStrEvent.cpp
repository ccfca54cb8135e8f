/*
 * Binds UpdateText to the localised string while the component is enabled, and writes each
 * reported text to the label.
 */
#include "src/core/language/LocalizeStrEvent.h"

#include "engine/l10n/Utf8.h"
#include "engine/log/Log.h"

namespace MorvaGames::LanguageSystem {

void LocalizeStrEvent::OnEnable() { localizedString.StringChanged += Handler(); }

void LocalizeStrEvent::OnDisable() { localizedString.StringChanged -= Handler(); }

void LocalizeStrEvent::UpdateText(const std::string& value) {
    // A label found here is kept for later updates; while none is found, each update searches
    // again.
    if (!textLocalized) textLocalized = GetComponent<Eng::Text>();
    Eng::Text* label = textLocalized.get();
    if (!label) {
        Eng::Log::Warning("LocalizeStrEvent on '" + gameObject().name() + "': there is no text label to fill");
        return;
    }
    label->SetText(isUpper ? Eng::Utf8::ToUpper(value) : value);
}

} // namespace MorvaGames::LanguageSystem
