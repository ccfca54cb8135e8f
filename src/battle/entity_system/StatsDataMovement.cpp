/*
 * Works out the speed that movement code uses.
 */
#include "src/battle/entity_system/StatsDataMovement.h"

#include <algorithm>

namespace MorvaGames::EntityBehaviours {

float StatsDataMovement::GetSpeed() const {
    float s = speed * static_cast<float>(speedPercentage);
    // A negative maxSpeed counts as 0, since std::clamp needs its bounds in order.
    return std::clamp(s, 0.0f, std::max(0.0f, maxSpeed));
}

} // namespace MorvaGames::EntityBehaviours
