/*
 * Polls the loading flag each frame, activates the target once it is set, then switches itself
 * off.
 */
#include "content/startup/ActivateWhenLoaded.h"

#include "src/front_end/loading/LoadingSceneController.h"

namespace Content {

void ActivateWhenLoaded::Update() {
    if (!Velk21::Loading::LoadingSceneController::isLoaded) return;
    if (Eng::GameObject* go = target.get()) go->SetActive(true);
    SetEnabled(false);
}

} // namespace Content
