#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Graphic.h" // Selectable.h needs the complete graphic types
#include "engine/ui/Selectable.h"

namespace MorvaGames::IAA::Admob {

// The button that reopens the consent choices. Hidden (its object deactivated) when it wakes
// unless the consent SDK requires a privacy-options entry point.
class ButtonPrivacyPolicy : public Eng::Behaviour {
public:
    Eng::Ref<Eng::Button> btnPrivacyPolicy;

    void OnClickPrivacyPolicy();

protected:
    void Awake() override;
};

} // namespace MorvaGames::IAA::Admob
