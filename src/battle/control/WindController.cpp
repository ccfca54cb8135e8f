/*
 * Draws a whole-number wind, applies it to the effector and announces it, once at start and then
 * on a timer.
 */
#include "src/battle/control/WindController.h"

#include "src/battle/control/WindForceChangePayload.h"
#include "src/core/message/MorvaPipe.h"

#include "engine/core/Engine.h"
#include "engine/platform/Random.h"

namespace Velk21::GameBattleController {

using MorvaMessage::MorvaPipe;

// The integer upper end is exclusive, hence the + 1: a maximum of 3 gives -3 to 3.
int32_t WindController::Draw() const { return Eng::Random::Range(-maxRandomWind, maxRandomWind + 1); }

void WindController::Start() {
    // This first draw happens even when enableRandomWind is off.
    ChangeWinForcePower(Draw());
    _timer = 0.0f;
}

void WindController::ChangeWinForcePower(int32_t value) {
    _power = value;
    if (auto* effector = areaEffector2D.get()) effector->SetForceMagnitude(windForceStep * static_cast<float>(value));
    MorvaPipe::Publish(WindForceChangePayload{_power});
}

void WindController::OnUpdate() {
    if (!enableRandomWind) return;
    _timer += Eng::Time::deltaTime();
    if (_timer < changeInterval) return;
    // Time past the interval is dropped, not carried into the next one.
    _timer = 0.0f;
    ChangeWinForcePower(Draw());
}

} // namespace Velk21::GameBattleController
