#pragma once
#include <cstdint>

namespace MorvaGames::Ingame::GameCharacter {

// An enemy rifleman's role in its pair.
enum class AgentState : int32_t { Idle = 0, Shooting = 1, Crouching = 2 };

} // namespace MorvaGames::Ingame::GameCharacter
