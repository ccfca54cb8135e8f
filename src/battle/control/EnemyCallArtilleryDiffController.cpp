/*
 * Hands the matching entry's interval and first delay to the artillery command at start, which
 * restarts its countdown; without an entry the command keeps its own values.
 */
#include "src/battle/control/EnemyCallArtilleryDiffController.h"

namespace Velk21::GameBattleController {

void EnemyCallArtilleryDiffController::Start() {
    const auto picked = GetCurrentDiffData();
    if (picked.IsEmpty()) return;
    if (auto* command = enemyCallArtillery.get())
        command->SetIntervalSeconds(picked.diffData.intervalCallArtillery, picked.diffData.firstCallDelay);
}

} // namespace Velk21::GameBattleController
