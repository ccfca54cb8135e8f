#pragma once
// The battle screen over the gun controls: the countdown, the settings button with the in-battle
// settings modal, the lock of tap picking, the destroyed-gun banner and the mini-map with its
// distance needles; and the view containers a battle scene's dialogs open in.
#include "content/battle/BattleContent.h"
#include "src/battle/control/GameDataSO.h"

#include <memory>

namespace Content {

// Asset key of the in-battle settings modal (sound volumes, language, back to the home scene).
inline constexpr const char* kIngameSettingModalKey = "prefab_ingame_setting_modal";
// Asset keys of the mini-map icons: a working and a wrecked gun of each side.
inline constexpr const char* kMiniMapIconAllyKey = "minimap_icon_ally";
inline constexpr const char* kMiniMapIconAllyWreckedKey = "minimap_icon_ally_wrecked";
inline constexpr const char* kMiniMapIconEnemyKey = "minimap_icon_enemy";
inline constexpr const char* kMiniMapIconEnemyWreckedKey = "minimap_icon_enemy_wrecked";

// Mini-map units per world unit: the needles read 25/12 m per map unit and the aim controls
// 5 m per world unit, so the needles measure the same metres as the range label.
inline constexpr float kMiniMapScale = 2.4f;

// Registers the settings modal and the mini-map icons (idempotent).
void RegisterBattleHudContent();

// Builds the battle screen in the scene being built, over the battle `scene` made from `data`:
// its own canvas above the gun controls with the screen container and the in-battle screen,
// a dialog canvas with the modal and alert containers, and a mini-map item on every gun of the
// scene and of the weapon templates. The timer reads `time` (a fresh one reading 0 when empty).
void BuildBattleHud(const BattleSceneData& data, const BattleSceneObjects& scene,
                    std::shared_ptr<MorvaGames::EntitySystem::GameDataSO> time);

} // namespace Content
