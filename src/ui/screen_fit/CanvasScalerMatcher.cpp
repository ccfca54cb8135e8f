/*
 * Picks the axis the canvas scales by, comparing height-to-width ratios.
 */
#include "src/ui/screen_fit/CanvasScalerMatcher.h"

#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"

namespace MorvaGames {

void CanvasScalerMatcher::Awake() {
    if (!scaler) scaler = gameObject().GetComponent<Eng::CanvasScaler>();
    const Eng::Vec2 reference = scaler->referenceResolution();
    const float screenAspect = static_cast<float>(Eng::Screen::height()) / static_cast<float>(Eng::Screen::width());
    const float referenceAspect = reference.y / reference.x;
    // For a 1920x1080 reference (0.5625), a 2400x1080 screen gives 0.45 and matches the height
    // (1), while 2048x1536 gives 0.75 and matches the width (0).
    scaler->SetMatchWidthOrHeight(screenAspect < referenceAspect ? 1.0f : 0.0f);
}

} // namespace MorvaGames
