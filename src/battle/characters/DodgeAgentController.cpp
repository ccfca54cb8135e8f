/*
 * Looks for projectiles in a circle around the soldier on each update and turns the answer into
 * posture changes. isDodging lets a threat duck the soldier only once, which matters because the
 * ducking call is a toggle: a second one would stand him up under fire.
 */
#include "src/battle/characters/DodgeAgentController.h"

#include "engine/core/Engine.h"
#include "engine/physics2d/Physics2D.h"

namespace MorvaGames::Ingame::GameCharacter {

void DodgeAgentController::DodgeAgent() {
    if (auto* army = armyController.get()) army->SitDown();
}

void DodgeAgentController::UnDodgeAgent() {
    if (auto* army = armyController.get()) army->SetState(ArmyState::Idle);
}

void DodgeAgentController::Start() {
    // The timer still holds its default infinity here, so the first update without a threat
    // already passes undodgeDelay and stands the soldier up.
    isDodging = true;
    DodgeAgent();
}

void DodgeAgentController::OnUpdate() {
    auto* army = armyController.get();
    auto* life = lifeArmyController.get();
    if (!army || army->IsPlayerControlling() || !life || !life->IsAlive()) return;
    const Eng::Vec3 at = transform().position();
    if (Eng::Physics2D::OverlapCircle({at.x, at.y}, checkRadius, bulletLayer)) {
        timeSinceLastThreat = 0.0f;
        if (!isDodging) {
            DodgeAgent();
            isDodging = true;
        }
    } else if (isDodging) {
        timeSinceLastThreat += Eng::Time::deltaTime();
        if (timeSinceLastThreat >= undodgeDelay) {
            UnDodgeAgent();
            isDodging = false;
        }
    }
}

} // namespace MorvaGames::Ingame::GameCharacter
