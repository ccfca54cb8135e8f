/*
 * Derives all three group settings from one test, the control's current weapon; a missing control
 * counts as serving none.
 */
#include "content/battle/FireControlFace.h"

namespace Content {

void FireControlFace::Update() {
    auto* c = control.get();
    auto* g = group.get();
    if (!g) return;
    const bool serving = c && c->CurrentWeapon() != nullptr;
    g->SetAlpha(serving ? 1.0f : 0.0f);
    g->SetInteractable(serving);
    g->SetBlocksRaycasts(serving);
}

} // namespace Content
