#include "src/front_end/common/BatterySystem.h"

#include "engine/input/Screen.h"

#include <cmath>

namespace {
bool IsKnown(float level) { return level >= 0 && level <= 1; }
} // namespace

std::string BatterySystem::FormatPercent(float level) {
    if (!IsKnown(level)) return "--";
    return std::to_string(static_cast<int>(level * 100)) + "%";
}

void BatterySystem::Awake() { Show(Eng::Screen::batteryLevel()); }

void BatterySystem::FixedUpdate() {
    const float level = Eng::Screen::batteryLevel();
    // An unknown level stays unknown: nothing to redraw while it does not change.
    if (level == percent || (std::isnan(level) && std::isnan(percent))) return;
    Show(level);
}

void BatterySystem::Show(float level) {
    percent = level;
    if (Eng::Text* label = txtPercent.get()) label->SetText(FormatPercent(level));
    if (Eng::Image* bar = imgBatteryPercent.get()) {
        // An unknown level shows an empty bar rather than a negative one.
        const float shown = IsKnown(level) ? level : 0.0f;
        bar->SetFillAmount(shown);
        bar->SetColor(gradientColorBatteryPercent.Evaluate(shown));
    }
}
