#pragma once

namespace MorvaGames::Velk21::IngameUICommon {

// The panels of the battle screen that a button opens and closes.
enum class InGamePanelType { None = 0, MiniMap = 1, Tutorial = 2 };

} // namespace MorvaGames::Velk21::IngameUICommon
