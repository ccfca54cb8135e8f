#pragma once
#include <cstdint>

namespace MorvaGames::Core::UINavigator {

// Where a tooltip sits beside the rectangle it explains.
enum class TooltipPosition : int32_t {
    TOP = 0,
    BOTTOM = 1,
    LEFT = 2,
    RIGHT = 3,
    TOPLEFT = 4,
    TOPRIGHT = 5,
    BOTTOMLEFT = 6,
    BOTTOMRIGHT = 7,
};

} // namespace MorvaGames::Core::UINavigator
