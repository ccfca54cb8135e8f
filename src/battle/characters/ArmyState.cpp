/*
 * Gives each state a fixed text, which the animator puts in its log lines.
 */
#include "src/battle/characters/ArmyState.h"

namespace MorvaGames::Ingame::GameCharacter {

const char* ArmyStateName(ArmyState state) {
    switch (state) {
    case ArmyState::None: return "None";
    case ArmyState::Idle: return "Idle";
    case ArmyState::Sit: return "Sit";
    case ArmyState::Jump: return "Jump";
    case ArmyState::LieDown: return "LieDown";
    case ArmyState::Run: return "Run";
    case ArmyState::Throw: return "Throw";
    case ArmyState::Put: return "Put";
    case ArmyState::Died: return "Died";
    case ArmyState::Flag: return "Flag";
    }
    // Reached only by a value that matches no case; it reads as None, so callers always get a
    // printable string.
    return "None";
}

} // namespace MorvaGames::Ingame::GameCharacter
