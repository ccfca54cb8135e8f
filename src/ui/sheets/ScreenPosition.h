#pragma once
#include <cstdint>

namespace MorvaGames::Core::UINavigator {

// The edge or corner of a canvas a sheet slides to; NONE lets each sheet use its own.
enum class ScreenPosition : int32_t {
    TOP = 0,
    BOTTOM = 1,
    LEFT = 2,
    RIGHT = 3,
    TOPLEFT = 4,
    TOPRIGHT = 5,
    BOTTOMLEFT = 6,
    BOTTOMRIGHT = 7,
    NONE = 8,
};

} // namespace MorvaGames::Core::UINavigator
