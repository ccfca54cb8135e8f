#pragma once
// The home settings dialog "prefab_setting_modal" (sound, language and display pages) and the
// persistent object that applies the player's frame rate at start-up.
namespace Content {

inline constexpr const char* kSettingModalKey = "prefab_setting_modal";
// Resource path of the persistent DisplayFPSManager object (a start-up template).
inline constexpr const char* kDisplayFPSManagerTemplate = "DataResources/DisplayFPSManager";

// Registers the dialog.
void RegisterSettingContent();
// Registers the persistent template (with the other start-up templates).
void RegisterDisplayFPSContent();

} // namespace Content
