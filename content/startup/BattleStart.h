#pragma once
// A run started at a campaign battle by name (the command line's --scene): a battle plays with
// the player's data, so such a run starts at the "Loading" scene, which builds the root scope,
// loads the data holders, tops up the battle's required items and then opens the battle instead
// of the home scene. Any other scene starts as it is.
#include "src/game_data/records/GameEnums.h"

#include <string>

namespace Content {

// The campaign battle a scene plays: "SarvoBattle" ... "CommandBunkerBattle" and their
// showcases ("SarvoBattleDemo" ...) play theirs; any other name plays None.
IDMapBattle CampaignBattleOfScene(const std::string& scene);

// Starts loading the scene a run begins at: for a campaign battle's scene the "Loading" scene,
// told to open `scene` once the data has loaded; for any other scene `scene` itself. The load
// runs in a later frame (an unknown scene then fails to load).
void StartAtScene(const std::string& scene);

// What the next "Loading" scene opens once its data has loaded, set by StartAtScene.
struct SceneAfterLoading {
    std::string scene;                      // empty: the usual choice
    IDMapBattle battle = IDMapBattle::None; // the battle whose required items are topped up
};

// Hands out what the next "Loading" scene opens and forgets it, so that one start asks once.
SceneAfterLoading TakeSceneAfterLoading();

} // namespace Content
