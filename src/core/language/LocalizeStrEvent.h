#pragma once
#include "engine/core/Component.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/Graphic.h"

#include <string>

namespace MorvaGames::LanguageSystem {

// Keeps a text label in the selected language: while enabled it listens to its localised
// string, which reports the text at once and again after every locale change.
class LocalizeStrEvent : public Eng::Behaviour {
public:
    Eng::LocalizedString localizedString;
    // The label to fill; when unset, the Text on this component's own object.
    Eng::Ref<Eng::Text> textLocalized;
    // Show the text upper-cased (Unicode-aware: "đường" -> "ĐƯỜNG").
    bool isUpper = false;

    // The localised string's change handler.
    void UpdateText(const std::string& value);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Eng::LocalizedString::Handler Handler() { return Eng::LocalizedString::Handler::Bind(this, &LocalizeStrEvent::UpdateText); }
};

} // namespace MorvaGames::LanguageSystem
