#pragma once
#include <cstdint>

namespace MorvaGames::Velk43::Ammunition {

// Which local axis of an object points at its target.
enum class ForwardAxis : int32_t { Right = 0, Up = 1 };

} // namespace MorvaGames::Velk43::Ammunition
