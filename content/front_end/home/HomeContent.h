#pragma once
// The home scene "HomeMenu", the home screen "main_home_screen" and the update alert
// "prefab_update_version".
namespace Content {

inline constexpr const char* kHomeScreenKey = "main_home_screen";
inline constexpr const char* kUpdateVersionKey = "prefab_update_version";

// Registers the scene and the two templates.
void RegisterHomeContent();

} // namespace Content
