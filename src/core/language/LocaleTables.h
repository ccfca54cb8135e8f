#pragma once
// Names of the game's string tables and the key patterns built from numbers ("{0}" is the
// decimal value of the enumeration named beside it).
namespace MorvaGames::LocaleTables {

inline constexpr const char* Common = "common_table";
inline constexpr const char* Inventory = "inventory_table";
inline constexpr const char* MapBattle = "map-battle_table";
inline constexpr const char* Mission = "mission_table";

// "common_table"
inline constexpr const char* ScriptingKey = "scripting_{0}";   // ScriptingType
inline constexpr const char* LoseCauseKey = "lose_cause_{0}";  // GameCauseLose
inline constexpr const char* DiffKey = "diff_{0}_str";         // BattleDiffType
// "inventory_table": IDInventoryItem, and IDEnemyInventoryItem for enemy units (the ids both
// enumerations share name one entry each, worded to fit either side's unit).
inline constexpr const char* WeaponKey = "weapon_{0}";
// "map-battle_table": IDMapBattle
inline constexpr const char* MapNameKey = "map_name_{0}";
inline constexpr const char* MapDetailKey = "map_detail_{0}";
inline constexpr const char* ToastLockedBattleKey = "toast_locked_battle";
// "mission_table": MissionType
inline constexpr const char* MissionTitleKey = "mission_title_str_{0}";
inline constexpr const char* MissionDescKey = "mission_desc_str_{0}";

} // namespace MorvaGames::LocaleTables
