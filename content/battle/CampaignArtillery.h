#pragma once
// The gunners, artillery calls, difficulty tuning, light and wind of a campaign battle scene,
// with their HUD views, tuned by the battle's file.
#include "content/battle/ArtilleryAiContent.h"
#include "content/battle/BattleDefinition.h"
#include "src/battle/control/BallisticEffectDiffController.h"
#include "src/battle/control/EnableDiffController.h"
#include "src/battle/control/ScriptingArtilleryController.h"

#include "engine/di/LifetimeScope.h"

#include <string>
#include <vector>

namespace Content {

// The key of a gun of the catalogue with its crew: the weapon's template plus a gunner tuned
// for its side ("crewed_gun_<weapon>"). Registered on first use; the phases spawn these, so
// every gun they bring in answers the player and joins its side's artillery calls.
std::string CrewedWeaponTemplateKey(const std::string& weapon);
// Registers the crewed variant of every gun of the catalogue (idempotent).
void RegisterCrewedWeaponTemplates();

// What the battle's builder made that the artillery refers to.
struct CampaignArtilleryInput {
    std::vector<Eng::GameObject*> allyGuns; // placed in the scene
    std::vector<Eng::Ref<Velk21::GameBattleController::ScriptingArtilleryController>> artilleryPhases; // in order
    MorvaGames::Ingame::GameCharacter::ArmyEnemyManager* enemyManager = nullptr;
    Eng::Transform* hudCanvas = nullptr; // the battle canvas the views go on
};

struct CampaignArtilleryObjects {
    ArtilleryAiObjects ai;
    Velk21::GameBattleController::BallisticEffectDiffController* enemyShellDiff = nullptr;
    Velk21::GameBattleController::EnableDiffController* coverDiff = nullptr;
    Eng::GameObject* cover = nullptr; // the earth bank before the player's guns
    Eng::GameObject* callView = nullptr;
    Eng::GameObject* callBanner = nullptr;
    Eng::GameObject* windView = nullptr;
    Eng::GameObject* diffView = nullptr;
    // The components the battle's scope must inject (they read the difficulty being played).
    std::vector<Eng::Component*> injected;
};

// Gives every placed player gun its gunner, builds the manager, both sides' call controllers
// (the player's side over the phases' player guns, the enemy's over the guns of the latest
// artillery phase that spawned any), the enemy's timed calls with the battle's per-difficulty
// interval, the light with the battle's per-phase dimming, the wind with the battle's range,
// the cover and shell pickers, and the call button, call banner, wind and difficulty views.
CampaignArtilleryObjects BuildCampaignArtillery(const BattleDefinition& battle, const CampaignArtilleryInput& input);

} // namespace Content
