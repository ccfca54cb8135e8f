#pragma once
#include "engine/core/Object.h"
#include "engine/l10n/SystemLanguage.h"
#include "engine/render/Sprite.h"

#include <cstdint>

namespace MorvaGames {

// One entry of the language list. `index` is the entry's position both in the manager's list
// and in the localisation service's available locales; `language` is the device-language number
// of the entry (what "LanguagePlayer" stores).
struct SystemLanguageData {
    int32_t index = 0;
    Eng::SystemLanguage language = Eng::SystemLanguage::English;
    Eng::Ref<Eng::Sprite> languageIcon;
};

} // namespace MorvaGames
