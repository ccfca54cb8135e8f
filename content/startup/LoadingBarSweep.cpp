#include "content/startup/LoadingBarSweep.h"

#include "engine/core/Engine.h"

#include <cmath>

namespace Content {

void LoadingBarSweep::Update() {
    Eng::Image* image = fill.get();
    if (!image || period <= 0) return;
    _time = std::fmod(_time + Eng::Time::unscaledDeltaTime(), period);
    const float t = _time / period;
    image->SetFillAmount(t * t * (3.0f - 2.0f * t));
}

} // namespace Content
