#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"

namespace MorvaGames::InGameCommon::UIElement {

// A health bar: a slider showing the current health as a share of the maximum.
class UIHealthBar : public Eng::Behaviour {
public:
    Eng::Ref<Eng::Slider> sliderHealthBar;
    float maxHealth = 0.0f;
    float currentHealth = 0.0f;

    // Stores both values (the slider moves at the next ChangeHealth).
    void Setup(float maxHealth, float currentHealth);
    // currentHealth = min(health, maxHealth); the slider shows currentHealth / maxHealth (empty
    // while the maximum is not above zero).
    void ChangeHealth(float health);
};

} // namespace MorvaGames::InGameCommon::UIElement
