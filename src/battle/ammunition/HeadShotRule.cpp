#include "src/battle/ammunition/HeadShotRule.h"

#include "engine/math/Mathf.h"

#include <cmath>

namespace MorvaGames::Velk43::Ammunition {

std::optional<int32_t> HeadShotPeriod(float ratioHeadShot) {
    if (ratioHeadShot == 0.0f || std::isnan(ratioHeadShot)) return std::nullopt;
    const float inverse = 1.0f / ratioHeadShot;
    const float n = Eng::Mathf::Round(inverse); // halves to even: 1 / 0.4 = 2.5 gives 2
    // Converting a value outside the 32-bit range (or infinity) to an integer is undefined.
    if (!std::isfinite(n) || std::fabs(n) > 2147483520.0f) return std::nullopt;
    const auto period = static_cast<int32_t>(n);
    if (period == 0) return std::nullopt;
    return period;
}

bool IsExactShot(int32_t shotCounter, float ratioHeadShot) {
    const std::optional<int32_t> n = HeadShotPeriod(ratioHeadShot);
    if (!n) return false;
    return static_cast<int64_t>(shotCounter) % static_cast<int64_t>(*n) == 0;
}

} // namespace MorvaGames::Velk43::Ammunition
