#pragma once
#include "src/battle/control/CommonDiffController.h"
#include "src/battle/control/EnemyCallArtilleryCommand.h"

namespace Velk21::GameBattleController {

// How often the enemy calls artillery at one difficulty.
struct EnemyCallArtilleryDiffData {
    float intervalCallArtillery = 0.0f; // seconds between calls
    float firstCallDelay = 0.0f;        // seconds before the first call
};

// Tunes the scene's enemy artillery calls to the difficulty when it starts.
class EnemyCallArtilleryDiffController : public CommonDiffController<EnemyCallArtilleryDiffData> {
public:
    Eng::Ref<MorvaGames::Velk21::GameBattleController::EnemyCallArtilleryCommand> enemyCallArtillery;

protected:
    // With an entry for the difficulty: the command's interval, first delay and timer.
    void Start() override;
};

} // namespace Velk21::GameBattleController
