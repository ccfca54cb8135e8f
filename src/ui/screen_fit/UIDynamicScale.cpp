/*
 * Multiplies the size delta recorded at wake by a single screen ratio, so repeated calls do not
 * compound.
 */
#include "src/ui/screen_fit/UIDynamicScale.h"

#include "engine/input/Screen.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace MorvaGames {

void UIDynamicScale::Awake() {
    _originRectSize = thisRect->sizeDelta();
    if (onAwake) Scale();
}

void UIDynamicScale::OnEnable() {
    if (onEnable) Scale();
}

void UIDynamicScale::Start() {
    if (onStart) Scale();
}

void UIDynamicScale::Scale() {
    const float a = static_cast<float>(Eng::Screen::height()) / defaultScreenSize.y;
    const float b = static_cast<float>(Eng::Screen::width()) / defaultScreenSize.x;
    // On a 1080 x 2400 screen with the default reference, a is 1.25 and b is 1, so 1.25 wins.
    const float factor = std::abs(a - 1) > std::abs(b - 1) ? a : b;
    thisRect->SetSizeDelta(_originRectSize * factor);
}

} // namespace MorvaGames
