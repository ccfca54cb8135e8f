#pragma once
// The home settings dialog "prefab_setting_modal": sound, language and display pages. (The
// player's frame rate is applied at start-up by the DisplayFPSManager on the root scope's object.)
namespace Content {

inline constexpr const char* kSettingModalKey = "prefab_setting_modal";

// Registers the dialog.
void RegisterSettingContent();

} // namespace Content
