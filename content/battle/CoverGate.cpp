/*
 * Acts only on the two edges: when the first listed phase starts and when the last running one
 * stops.
 */
#include "content/battle/CoverGate.h"

#include <algorithm>

namespace Content {

void CoverGate::Update() {
    Eng::GameObject* bank = cover.get();
    if (!bank) return;
    const bool infantry = std::any_of(infantryPhases.begin(), infantryPhases.end(), [](const auto& ref) {
        auto* phase = ref.get();
        return phase && phase->IsRunning();
    });
    if (infantry && !_cleared) {
        // Saved before hiding, so a bank that was already inactive stays inactive afterwards.
        _wasActive = bank->activeSelf();
        bank->SetActive(false);
        _cleared = true;
    } else if (!infantry && _cleared) {
        bank->SetActive(_wasActive);
        _cleared = false;
    }
}

} // namespace Content
