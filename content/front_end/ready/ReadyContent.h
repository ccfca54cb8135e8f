#pragma once
// The ready-to-battle screen: the battle's name, one row per required item with owned against
// required and a shortfall mark, a top-up on each row and the play button.
namespace Content {

inline constexpr const char* kReadyToBattleScreenKey = "prefab_ready_to_battle_screen";

// Registers "prefab_ready_to_battle_screen".
void RegisterReadyContent();

} // namespace Content
