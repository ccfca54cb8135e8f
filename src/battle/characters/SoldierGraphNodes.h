#pragma once

namespace MorvaGames::Ingame::GameCharacter {

// Makes the soldiers' graph actions and their variable types ("WeaponController",
// "ArmyController") known to graph files. Safe to call more than once.
void RegisterSoldierGraphNodes();

} // namespace MorvaGames::Ingame::GameCharacter
