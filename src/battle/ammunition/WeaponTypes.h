#pragma once
// The weapons' shared vocabulary: states, stats, facing and the rotatable part.
#include <cstdint>

namespace MorvaGames::Velk43::Ammunition {

// Stored and compared as a number; Destroyed is 10, not 5.
enum class WeaponState : int32_t {
    Unavailable = 0,
    Ready = 1,
    Using = 2,         // a shot is being fired
    IntervalUsing = 3, // pause between two shots of a magazine
    Reloading = 4,
    Destroyed = 10,
};

struct WeaponStat {
    float speedAttack = 0.0f;  // seconds of the pause between two shots
    float timeCoolDown = 0.0f; // seconds of a reload
};

// The side a weapon fires to.
enum class WeaponDirection : int32_t { Left = 0, Right = 1 };

// A part that turns to an angle in degrees (a mortar's barrel).
class IRotateController {
public:
    virtual ~IRotateController() = default;
    virtual void Rotate(float angle) = 0;
};

} // namespace MorvaGames::Velk43::Ammunition
