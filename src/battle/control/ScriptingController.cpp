/*
 * Keeps the life cycle shared by the phases: a start stores the callbacks and sets the running
 * flag, and each way of ending detaches the judges first, then clears the flag.
 */
#include "src/battle/control/ScriptingController.h"

#include "src/core/message/DisposableExtensions.h"
#include "src/core/message/MorvaPipe.h"

namespace Velk21::GameBattleController {

using MorvaMessage::DisposableExtensions;
using MorvaMessage::MorvaPipe;

void ScriptingController::StartScripting(Callback onComplete, Callback onFail) {
    _isRunning = true;
    MorvaPipe::Publish(ScriptingRunningPayload{scriptingType});
    // The handler is equal on every start, so the bus holds it once.
    auto handle = MorvaPipe::Subscriber<ScriptingForceCompletePayload>(this, &ScriptingController::OnForceComplete);
    if (!_forceSubscribed) {
        DisposableExtensions::DisposeOnDestroy(handle, *this);
        _forceSubscribed = true;
    }
    _onComplete = std::move(onComplete);
    _onFail = std::move(onFail);
}

void ScriptingController::OnForceComplete(ScriptingForceCompletePayload payload) {
    if (!_isRunning) return;
    if (payload.IsComplete) Complete();
    else Fail();
}

// Does not test the running flag itself; callers check it or rely on EndScripting having detached
// them.
void ScriptingController::Complete() {
    EndScripting();
    // Cleared before the callback, so code reached from it sees an idle phase and a late
    // force-complete request is ignored.
    _isRunning = false;
    if (_onComplete) _onComplete();
}

void ScriptingController::Fail() {
    EndScripting();
    _isRunning = false;
    if (_onFail) _onFail();
}

void ScriptingController::StopScripting() {
    if (!_isRunning) return;
    EndScripting();
    _isRunning = false;
}

} // namespace Velk21::GameBattleController
