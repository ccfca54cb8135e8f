#pragma once
#include "src/battle/control/ScriptingPayloads.h"

#include "engine/core/Component.h"

#include <functional>

namespace Velk21::GameBattleController {

// One scripted phase of a battle: idle until StartScripting, running until Complete or Fail,
// then idle again. A finished phase neither completes nor fails again.
class ScriptingController : public Eng::Behaviour {
public:
    using Callback = std::function<void()>;

    ScriptingType scriptingType = ScriptingType::None; // editor

    // True from StartScripting until Complete or Fail.
    bool IsRunning() const { return _isRunning; }

    // Marks the phase running, announces its type, listens for force-complete requests (once,
    // for the component's life) and keeps both callbacks.
    virtual void StartScripting(Callback onComplete, Callback onFail);
    // The phase's own work once it has started.
    virtual void OnScripting() = 0;
    // Detaches the judges, clears IsRunning and raises the completion callback.
    virtual void Complete();
    // Detaches the judges, clears IsRunning and raises the failure callback.
    virtual void Fail();
    // Detaches the phase's own judges (nothing here).
    virtual void EndScripting() {}
    // Ends a running phase without raising either callback (the battle ended around it).
    void StopScripting();

    // While running: Complete when the payload says so, otherwise Fail.
    void OnForceComplete(ScriptingForceCompletePayload payload);


protected:
    Callback _onComplete;
    Callback _onFail;
    bool _isRunning = false;

private:
    bool _forceSubscribed = false;
};

} // namespace Velk21::GameBattleController
