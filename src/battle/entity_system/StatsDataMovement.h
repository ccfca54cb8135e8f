#pragma once
#include <cstdint>

namespace MorvaGames::EntityBehaviours {

// How fast an entity moves.
struct StatsDataMovement {
    float speed = 0.0f;          // world units per second
    float maxSpeed = 0.0f;       // the cap of GetSpeed
    int32_t speedPercentage = 1; // a plain multiplier of speed, not a percentage

    // speed x speedPercentage, clamped to 0..maxSpeed.
    float GetSpeed() const;
};

} // namespace MorvaGames::EntityBehaviours
