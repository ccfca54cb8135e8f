#pragma once
#include <cstdint>

namespace Velk21::GameBattleController {

// The kind of a scripted phase; stored and compared as a number.
enum class ScriptingType : int32_t { None = 0, Artillery = 1, Offensive = 2, OffensiveWithArtillery = 3 };

// Why a battle was lost; stored and compared as a number.
enum class GameCauseLose : int32_t { TimeOut = 0, Artillery = 1, Offensive = 2 };

} // namespace Velk21::GameBattleController
