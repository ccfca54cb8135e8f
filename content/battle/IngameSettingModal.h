#pragma once
// The in-battle settings modal: sound volumes, language and the way back to the home scene.
#include "engine/core/GameObject.h"

namespace Content {

// Asset key of the in-battle settings modal.
inline constexpr const char* kIngameSettingModalKey = "prefab_ingame_setting_modal";

// Builds the modal's template on `root`: the three volume sliders, the language list and the
// back-to-menu button on a rounded panel with a close button.
void BuildIngameSettingModal(Eng::GameObject& root);

} // namespace Content
