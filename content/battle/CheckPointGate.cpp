/*
 * Copies the phase's running state onto the line, calling SetActive only on a change; a missing
 * phase counts as not running.
 */
#include "content/battle/CheckPointGate.h"

namespace Content {

void CheckPointGate::Start() { Update(); }

void CheckPointGate::Update() {
    Eng::GameObject* line = checkpoint.get();
    if (!line) return;
    auto* running = phase.get();
    const bool open = running && running->IsRunning();
    if (line->activeSelf() != open) line->SetActive(open);
}

} // namespace Content
