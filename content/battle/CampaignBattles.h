#pragma once
// The eleven campaign battle scenes ("SarvoBattle" ... "CommandBunkerBattle"), each built by one
// generic builder from its file in content/data/battles.
#include "content/battle/BattleDefinition.h"

namespace Content {

// The battle's definition, read once per run; throws std::runtime_error naming the file and the
// field when the file is malformed.
const BattleDefinition& CampaignBattleDefinition(IDMapBattle battle);

// Builds the battle's scene in the scene being built: the ground with its profile, the camera
// rig, the player's guns, the battle's scope, stock, logic and scripting, the phases in order
// (spawning crewed guns), the intro with its tutorial panel and the phase banner, and the
// artillery of both sides with the difficulty pickers, light, wind and their views.
void BuildCampaignBattle(const BattleDefinition& battle);

// Registers the eleven battle scenes under their scene names (idempotent).
void RegisterCampaignBattles();

} // namespace Content
