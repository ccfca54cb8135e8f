#pragma once
#include <cstdint>

namespace MorvaGames::Ingame::GameCharacter {

// A soldier's state. Idle and Sit are the postures; the others are actions played on top of the
// posture. Died and Flag are final.
enum class ArmyState : int32_t {
    None = -1,
    Idle = 0,
    Sit = 1,
    Jump = 2,
    LieDown = 3,
    Run = 4,
    Throw = 5,
    Put = 6,
    Died = 7,
    Flag = 8,
};

// The state's identifier ("Idle", "Sit", ...), as logs print it.
const char* ArmyStateName(ArmyState state);

} // namespace MorvaGames::Ingame::GameCharacter
