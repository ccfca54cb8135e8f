#include "src/front_end/common/FPSMonitor.h"

#include "engine/core/Time.h"

#include <cmath>
#include <limits>

std::string FPSMonitor::FormatFPS(float deltaTime) {
    if (!(deltaTime > 0)) return "-- FPS";
    const double fps = std::floor(1.0 / static_cast<double>(deltaTime));
    // A delta so small that the rate no longer fits is shown at the largest rate that does.
    const double capped = std::min(fps, static_cast<double>(std::numeric_limits<int32_t>::max()));
    return std::to_string(static_cast<int32_t>(capped)) + " FPS";
}

void FPSMonitor::Update() {
    if (Eng::Text* label = txtFPS.get()) label->SetText(FormatFPS(Eng::Time::deltaTime()));
}
