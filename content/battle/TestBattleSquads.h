#pragma once
// The two squads of the test battle: the player's soldiers (the first one steered through the
// soldier panel) and the enemy's, spawned through the soldier managers from the soldier
// templates, with the soldier panel on the battle canvas.
#include "content/battle/BattleContent.h"
#include "content/battle/SoldierHud.h"
#include "content/battle/TestBattleScope.h"
#include "src/battle/characters/ArmyAllyManager.h"
#include "src/battle/characters/ArmyEnemyManager.h"
#include "src/battle/ammunition/GameBattleInventory.h"

namespace Content {

struct TestSquads {
    MorvaGames::Ingame::GameCharacter::ArmyAllyManager* allies = nullptr;
    MorvaGames::Ingame::GameCharacter::ArmyEnemyManager* enemies = nullptr;
    MorvaGames::Velk43::Ammunition::GameBattleInventory* stock = nullptr; // pays the allies' guns (the scope's)
    SoldierHud hud;
};

// Spawns the squads of `data` on its ground, in the scene being built, paid from the stock of
// `scope` (see BuildTestBattleStock); the first ally is picked when the scene starts. Without
// squads it builds nothing and answers an empty record.
TestSquads BuildTestSquads(const BattleSceneData& data, const BattleSceneObjects& scene, TestBattleScope& scope);

} // namespace Content
