/*
 * Lowers a stored intensity frame by frame and copies it to the scene light. Two bus messages
 * steer it: the battle state decides whether it dims, the kind of phase how fast. Until a listed
 * phase is announced, the initial _timeToMin of 1000 applies. Awake resets only the stored number;
 * the light itself is first written by a dimming step.
 */
#include "src/battle/control/GlobalLightController.h"

#include "src/core/message/DisposableExtensions.h"
#include "src/core/message/MorvaPipe.h"

#include "engine/core/Engine.h"

namespace Velk21::GameBattleController {

using MorvaGames::EntitySystem::GameState;
using MorvaGames::EntitySystem::GameStatePayload;
using MorvaMessage::DisposableExtensions;
using MorvaMessage::MorvaPipe;

void GlobalLightController::Awake() {
    // The battle logic publishes every state change just before raising its own callback, so
    // hearing the bus gives the same state at the same moment.
    DisposableExtensions::DisposeOnDestroy(MorvaPipe::Subscriber<GameStatePayload>(this, &GlobalLightController::OnGameState),
                                           *this);
    _intensity = intensityMax;
    DisposableExtensions::DisposeOnDestroy(
        MorvaPipe::Subscriber<ScriptingRunningPayload>(this, &GlobalLightController::OnChangeScripting), *this);
}

void GlobalLightController::OnChangeGameState(GameState state) { _state = state; }

void GlobalLightController::OnChangeScripting(ScriptingRunningPayload payload) {
    for (const auto& entry : lightTimeToMinData) {
        if (entry.scriptingType != payload.ScriptingType) continue;
        _timeToMin = entry.timeToMin;
        return;
    }
}

void GlobalLightController::OnUpdate() {
    if (_intensity <= intensityMin || _state != GameState::Playing) return;
    // With a _timeToMin of 20, a 0.02 s frame takes off 0.001, so going from 1 to 0.01 takes about
    // 19.8 s.
    _intensity -= Eng::Time::deltaTime() / _timeToMin;
    if (_intensity <= intensityMin) _intensity = intensityMin;
    if (auto* light = light2D.get()) light->intensity = _intensity;
}

} // namespace Velk21::GameBattleController
