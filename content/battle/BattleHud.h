#pragma once
// The battle screen over the gun controls: the countdown, the settings button with the in-battle
// settings modal, the lock of tap picking, the destroyed-gun banner and the mini-map with its
// distance needles; and the view containers a battle scene's dialogs open in.
#include "content/battle/BattleContent.h"
#include "content/battle/BattleMiniMap.h"
#include "content/battle/IngameSettingModal.h"
#include "src/battle/control/GameDataSO.h"

#include <memory>

namespace Content {

// Registers the settings modal and the mini-map icons (idempotent).
void RegisterBattleHudContent();

// Builds the battle screen in the scene being built, over the battle `scene` made from `data`:
// its own canvas above the gun controls with the screen container and the in-battle screen,
// a dialog canvas with the modal and alert containers, and a mini-map item on every gun of the
// scene and of the weapon templates. The timer reads `time` (a fresh one reading 0 when empty).
void BuildBattleHud(const BattleSceneData& data, const BattleSceneObjects& scene,
                    std::shared_ptr<MorvaGames::EntitySystem::GameDataSO> time);

} // namespace Content
