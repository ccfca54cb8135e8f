/*
 * Sets the object's active flag once at start; without a matching entry the object stays as it
 * was.
 */
#include "src/battle/control/EnableDiffController.h"

namespace Velk21::GameBattleController {

void EnableDiffController::Start() {
    const auto picked = GetCurrentDiffData();
    if (picked.IsEmpty()) return;
    if (auto* target = objEnable.get()) target->SetActive(picked.diffData.isEnable);
}

} // namespace Velk21::GameBattleController
