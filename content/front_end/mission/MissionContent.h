#pragma once
// The mission list dialog "prefab_mission_modal" and its row template.
namespace Content {

inline constexpr const char* kMissionModalKey = "prefab_mission_modal";
inline constexpr const char* kMissionRowKey = "prefab_mission_row";

// Registers the dialog and the row.
void RegisterMissionContent();

} // namespace Content
