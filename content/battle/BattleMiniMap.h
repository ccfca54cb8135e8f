#pragma once
// The battle screen's mini-map: the panel with the map, the gun icons and the two distance
// needles, its button, and the mini-map items that put the guns on it.
#include "content/battle/BattleContent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Content {

// Asset keys of the mini-map icons: a working and a wrecked gun of each side.
inline constexpr const char* kMiniMapIconAllyKey = "minimap_icon_ally";
inline constexpr const char* kMiniMapIconAllyWreckedKey = "minimap_icon_ally_wrecked";
inline constexpr const char* kMiniMapIconEnemyKey = "minimap_icon_enemy";
inline constexpr const char* kMiniMapIconEnemyWreckedKey = "minimap_icon_enemy_wrecked";

// Mini-map units per world unit: the needles read 25/12 m per map unit and the aim controls
// 5 m per world unit, so the needles measure the same metres as the range label.
inline constexpr float kMiniMapScale = 2.4f;

// Registers the four icon templates.
void RegisterMiniMapIcons();
// Adds to the battle screen the map button (under the settings button) and the panel across
// the top, hidden, showing the area the camera can be dragged over in `data`.
void AddMiniMap(Eng::Transform& screen, const BattleSceneData& data);
// A mini-map item with its side's icons on an artillery piece (a template or a placed copy)
// that has none; nothing for anything else.
void AddMiniMapItem(Eng::GameObject& gun);

} // namespace Content
