#pragma once
#include <cstdint>

namespace Velk21::GameBattleController {

// The wind changed: whole steps, negative one way, positive the other.
struct WindForceChangePayload {
    int32_t Force = 0;
};

} // namespace Velk21::GameBattleController
