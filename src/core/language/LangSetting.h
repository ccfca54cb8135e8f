#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Graphic.h" // Selectable.h needs the complete graphic types
#include "engine/ui/Selectable.h"

namespace MorvaGames {

// The language drop-down of the settings: one option per entry of the language list (the
// language's English name and its flag), showing the language in force.
class LangSetting : public Eng::Behaviour {
public:
    Eng::Ref<Eng::Dropdown> dropdownLang;

    // The drop-down's value-changed handler: picks the entry at `index`.
    void OnChangeLang(int index);

protected:
    void Start() override;
};

} // namespace MorvaGames
