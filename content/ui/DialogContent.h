#pragma once
// The dialog templates and the dimming overlay, and the view containers a scene's canvas holds.
#include "engine/core/GameObject.h"

namespace Content {

// Asset key of the dimming overlay behind dialogs.
inline constexpr const char* kBlockOverlayKey = "ui_block_overlay";

// Registers "prefab_common_alert" and the overlay.
void RegisterDialogContent();

// Adds, bottom to top, a screen container, a modal container and an alert container (both with
// the overlay) as full-size children of `canvas`; returns the screen container's object.
Eng::GameObject* AddViewContainers(Eng::Transform& canvas);

} // namespace Content
