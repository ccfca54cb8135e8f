#pragma once
#include "engine/core/Component.h"

namespace Eng {
class CanvasScaler;
}

namespace MorvaGames {

// When it wakes, makes the canvas scaler match the height on screens wider than its reference
// resolution's aspect and the width otherwise (an exact match of the aspect matches the width).
class CanvasScalerMatcher : public Eng::Behaviour {
public:
    // The scaler to adjust; the one on this object when unset.
    Eng::Ref<Eng::CanvasScaler> scaler;


protected:
    void Awake() override;
};

} // namespace MorvaGames
