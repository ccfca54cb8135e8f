/*
 * Awake copies bg into a static that ActiveBG resolves per call.
 */
#include "src/front_end/common/BGController.h"

void BGController::Awake() { _bg = bg; }

void BGController::ActiveBG(bool isOn) {
    if (Eng::GameObject* go = _bg.get()) go->SetActive(isOn);
}
