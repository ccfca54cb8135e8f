#include "src/front_end/common/FPSMonitor.h"

#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

std::string FPSMonitor::FormatFPS(float deltaTime) {
    if (!(deltaTime > 0)) return "-- FPS";
    // In 32-bit floats, as the frame clock counts: 0.02 s reads 50.
    const float fps = 1.0f / deltaTime;
    // A delta so small that the rate no longer fits is shown at the largest rate that does.
    constexpr float kLargest = 2147483520.0f;  // the largest float below 2^31
    return std::to_string(static_cast<int32_t>(std::min(fps, kLargest))) + " FPS";
}

void FPSMonitor::Update() {
    if (Eng::Text* label = txtFPS.get()) label->SetText(FormatFPS(Eng::Time::deltaTime()));
}
