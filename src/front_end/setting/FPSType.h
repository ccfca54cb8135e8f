#pragma once
#include <cstdint>

namespace Velk21::Setting {

// The frame rates the player may choose; each value is its rate in frames per second.
enum class FPSType : int32_t { FPS30 = 30, FPS60 = 60, FPS90 = 90, FPS120 = 120, FPS144 = 144 };

// Whether `value` is one of the FPSType rates.
constexpr bool IsFPSType(int32_t value) {
    return value == 30 || value == 60 || value == 90 || value == 120 || value == 144;
}

} // namespace Velk21::Setting
