/*
 * Replaces a projectile's effect on waking with the entry picked for the difficulty, and keeps
 * both effects for the way back.
 */
#include "src/battle/control/BallisticEffectDiffController.h"

namespace Velk21::GameBattleController {

void BallisticEffectDiffController::Awake() {
    const auto picked = GetCurrentDiffData();
    if (picked.IsEmpty()) return;
    auto* target = ballistic.get();
    if (!target) return;
    _original = target->effectUsing;
    _override = picked.diffData.effect;
    target->effectUsing = _override;
    // Set only after a real swap, so OnDestroy does nothing when no entry or no projectile was
    // found.
    _applied = true;
}

void BallisticEffectDiffController::OnDestroy() {
    if (!_applied) return;
    _applied = false;
    auto* target = ballistic.get();
    if (target && target->effectUsing.get() == _override.get()) target->effectUsing = _original;
}

} // namespace Velk21::GameBattleController
