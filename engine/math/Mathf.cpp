#include "engine/math/Mathf.h"

#include <cfenv>
#include <climits>

namespace Eng::Mathf {

namespace {

// Converts an already integral float to int without undefined behaviour.
int SaturatingInt(float integral) {
    if (std::isnan(integral)) return 0;
    // 2^31 is exactly representable; every float below it fits in int.
    if (integral >= 2147483648.0f) return INT_MAX;
    if (integral <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(integral);
}

} // namespace

float RoundHalfEven(float f) {
    const int mode = std::fegetround();
    if (mode == FE_TONEAREST) return std::nearbyint(f);
    std::fesetround(FE_TONEAREST);
    const float r = std::nearbyint(f);
    std::fesetround(mode);
    return r;
}

int RoundToInt(float f) { return SaturatingInt(RoundHalfEven(f)); }
int FloorToInt(float f) { return SaturatingInt(std::floor(f)); }
int CeilToInt(float f) { return SaturatingInt(std::ceil(f)); }

} // namespace Eng::Mathf
