#pragma once
#include "src/battle/control/WindForceChangePayload.h"

#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"

#include <cstdint>

namespace Velk21::GameBattleController {

// Shows the wind's strength and direction.
class WindUI : public Eng::Behaviour {
public:
    Eng::Ref<Eng::Text> txtPowerWind;
    Eng::Ref<Eng::Image> sprWindLeft;
    Eng::Ref<Eng::Image> sprWindRight;
    Eng::Ref<Eng::Image> sprWindZero;


    // Shows |Force|, fades the shown arrow out in 0.2 s, then shows and fades in (0.2 s) the
    // arrow of the new direction (right above 0, left below, the calm image at 0).
    void OnWindUpdate(WindForceChangePayload payload);

    Eng::Image* CurrentWindSprite() const { return _currentWindSprite.get(); }
    int32_t CurrentWindForce() const { return _currentWindForce; }

protected:
    // Starts on the calm image and hears the wind for its lifetime.
    void Awake() override;

private:
    void SwapTo(int32_t force);

    Eng::Ref<Eng::Image> _currentWindSprite;
    int32_t _currentWindForce = 0;
};

} // namespace Velk21::GameBattleController
