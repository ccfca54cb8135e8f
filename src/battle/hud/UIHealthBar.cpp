#include "src/battle/hud/UIHealthBar.h"

#include <algorithm>

namespace MorvaGames::InGameCommon::UIElement {

void UIHealthBar::Setup(float maxHealthValue, float currentHealthValue) {
    maxHealth = maxHealthValue;
    currentHealth = currentHealthValue;
}

void UIHealthBar::ChangeHealth(float health) {
    currentHealth = std::min(health, maxHealth);
    // A bar set up with no maximum shows empty instead of a division by zero.
    const float share = maxHealth > 0.0f ? currentHealth / maxHealth : 0.0f;
    if (Eng::Slider* slider = sliderHealthBar.get()) slider->SetValue(share);
}

} // namespace MorvaGames::InGameCommon::UIElement
