#pragma once
// The campaign map screen: the battle grid beside a drawn map with one marker per battle, the
// difficulty toggles and the battle detail sheet.
namespace Content {

inline constexpr const char* kMapBattleScreenKey = "prefab_map_battle_screen";

// Registers "prefab_map_battle_screen".
void RegisterMapBattleContent();

} // namespace Content
