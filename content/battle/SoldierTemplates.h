#pragma once
#include "src/battle/characters/ArmyController.h"

#include <string>
#include <vector>

namespace Content {

// Registers one template per soldier of content/data/battle/soldiers.json under
// "soldier_<name>", the soldiers' graph actions and the graph library (content/data/graphs).
void RegisterSoldierTemplates();
std::string SoldierTemplateKey(const std::string& soldier);
// The soldier of the registered template of `soldier`; throws, naming it, when there is none.
MorvaGames::Ingame::GameCharacter::ArmyController& SoldierTemplate(const std::string& soldier);
// The soldier names of the catalogue, in file order.
std::vector<std::string> SoldierNames();
// Soldiers pass through each other (they stand on the ground and obstacles only).
void ApplySoldierPhysicsSettings();

} // namespace Content
