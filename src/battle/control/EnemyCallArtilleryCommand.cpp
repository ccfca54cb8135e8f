/*
 * Runs a countdown that publishes an artillery call at the position of the last picked soldier.
 * Picks arrive over the bus and only replace the stored target, which the per-frame update reads
 * once the timer has run out. SetIntervalSeconds restarts the countdown, so a call made after
 * Awake overrides the delay set there.
 */
#include "src/battle/control/EnemyCallArtilleryCommand.h"

#include "src/battle/characters/ArmyController.h"
#include "src/core/message/DisposableExtensions.h"
#include "src/core/message/MorvaPipe.h"

#include "engine/core/Engine.h"
#include "engine/platform/Random.h"

#include <algorithm>

namespace MorvaGames::Velk21::GameBattleController {

using MorvaMessage::DisposableExtensions;
using MorvaMessage::MorvaPipe;

namespace {
constexpr float kMinInterval = 0.05f;
}

void EnemyCallArtilleryCommand::Awake() {
    _timer = std::max(0.0f, startDelay);
    DisposableExtensions::DisposeOnDestroy(
        MorvaPipe::Subscriber<Ingame::GameCharacter::PickCharacterPayload>(this, &EnemyCallArtilleryCommand::OnPickCharacter),
        *this);
}

void EnemyCallArtilleryCommand::SetIntervalSeconds(float interval, float firstCallDelay) {
    intervalSeconds = interval;
    startDelay = firstCallDelay;
    _timer = std::max(0.0f, firstCallDelay);
}

void EnemyCallArtilleryCommand::OnPickCharacter(Ingame::GameCharacter::PickCharacterPayload data) {
    if (auto* army = data.Army.get()) _target = &army->transform();
}

void EnemyCallArtilleryCommand::OnUpdate() {
    if (!enabledAutoCall) return;
    // Counted down and tested in the same frame: the call goes out on the frame the timer expires.
    if (_timer > 0.0f) _timer -= Eng::Time::deltaTime();
    if (_timer > 0.0f) return;
    Eng::Transform* target = _target.get();
    // Without a target the timer stays expired, so the call goes out on the first update after a
    // soldier is picked.
    if (!target) return;
    MorvaPipe::Publish(CallArtilleryPayload{target->position(), false});
    const float jitter = randomJitter > 0.0f ? Eng::Random::Range(-randomJitter, randomJitter) : 0.0f;
    // The outer floor catches a jitter larger than the interval: 1 s with a jitter of -2 gives -1,
    // which is raised to 0.05.
    _timer = std::max(kMinInterval, std::max(kMinInterval, intervalSeconds) + jitter);
}

} // namespace MorvaGames::Velk21::GameBattleController
