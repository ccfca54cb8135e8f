/*
 * Switches a list of objects on or off each time a running-phase message arrives on the bus, by
 * whether the phase's kind is among the listed ones.
 */
#include "src/battle/control/ActiveObjectInScripting.h"

#include "src/core/message/DisposableExtensions.h"
#include "src/core/message/MorvaPipe.h"

#include <algorithm>

namespace Velk21::GameBattleController {

using MorvaMessage::DisposableExtensions;
using MorvaMessage::MorvaPipe;

void ActiveObjectInScripting::Start() {
    DisposableExtensions::DisposeOnDestroy(
        MorvaPipe::Subscriber<ScriptingRunningPayload>(this, &ActiveObjectInScripting::OnScriptingRunning), *this);
}

void ActiveObjectInScripting::OnScriptingRunning(ScriptingRunningPayload payload) {
    if (payload.ScriptingType == ScriptingType::None) return;
    // An empty list matches no kind, so every phase other than None then hides the objects.
    const bool show = std::find(scriptingTypeActive.begin(), scriptingTypeActive.end(), payload.ScriptingType) !=
                      scriptingTypeActive.end();
    for (auto& ref : activeObjects)
        if (Eng::GameObject* go = ref.get()) go->SetActive(show);
}

} // namespace Velk21::GameBattleController
