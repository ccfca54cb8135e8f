#include "src/battle/characters/AllyAgentController.h"

#include "src/core/message/DisposableExtensions.h"
#include "src/core/message/MorvaPipe.h"

#include "engine/physics2d/Physics2D.h"

#include <algorithm>
#include <cmath>

namespace MorvaGames::Ingame::GameCharacter {

namespace Ammo = Velk43::Ammunition;
using MorvaMessage::DisposableExtensions;
using MorvaMessage::MorvaPipe;

std::vector<AllyAgentController*>& AllyAgentController::AllAgents() {
    static std::vector<AllyAgentController*> agents = [] {
        std::vector<AllyAgentController*> v;
        v.reserve(64);
        return v;
    }();
    return agents;
}

void AllyAgentController::Start() {
    auto& all = AllAgents();
    if (std::find(all.begin(), all.end(), this) == all.end()) all.push_back(this);
    _listed = true;
    DisposableExtensions::DisposeOnDestroy(
        MorvaPipe::Subscriber<PickCharacterPayload>(this, &AllyAgentController::OnPickCharacter), *this);
    if (auto* army = armyController.get())
        if (auto* main = army->MainWeaponController())
            if (auto* weapon = main->Weapon()) {
                weapon->OnChangeState +=
                    Eng::Delegate<void(Ammo::WeaponState)>::Bind(this, &AllyAgentController::OnChangeStateMainWeapon);
                _mainWeapon = weapon;
            }
}

void AllyAgentController::OnDestroy() {
    if (_listed) std::erase(AllAgents(), this);
    if (auto* weapon = _mainWeapon.get())
        weapon->OnChangeState -=
            Eng::Delegate<void(Ammo::WeaponState)>::Bind(this, &AllyAgentController::OnChangeStateMainWeapon);
}

bool AllyAgentController::IsPlayerControlled() const {
    auto* army = armyController.get();
    return army && army->IsPlayerControlling();
}

bool AllyAgentController::IsAlive() const {
    auto* life = lifeArmyController.get();
    return life && life->IsAlive();
}

AllyAgentController* AllyAgentController::FindBestLeader() const {
    const float x = transform().position().x;
    AllyAgentController* best = nullptr;
    float bestDx = 0.0f;
    for (AllyAgentController* other : AllAgents()) {
        if (other == this || !other->IsAlive()) continue;
        const float dx = other->transform().position().x - x;
        if (dx <= 0.0f || dx > visionRange) continue;
        if (!best || dx < bestDx) {
            best = other;
            bestDx = dx;
        }
    }
    return best;
}

bool AllyAgentController::IsObstacleAhead(Eng::Vec2 direction) const {
    const Eng::Transform* origin = raycastOrigin ? raycastOrigin.get() : &transform();
    const Eng::Vec3 at = origin->position();
    return static_cast<bool>(Eng::Physics2D::Raycast({at.x, at.y}, direction, raycastDistance, obstacleLayerMask));
}

void AllyAgentController::Moving() {
    if (!IsAlive()) return;
    if (IsPlayerControlled()) {
        _followAgent = nullptr;
        _followTarget = nullptr;
        return;
    }
    AllyAgentController* leader = _followAgent.get();
    if (!leader || !leader->IsAlive()) {
        leader = FindBestLeader();
        _followAgent = leader;
        _followTarget = leader ? &leader->transform() : nullptr;
        if (!leader) return; // keeps whatever speed it had
    }
    const float x = transform().position().x;
    const float dx = leader->transform().position().x - x;
    float a = 0.0f;
    if (std::fabs(dx) > followDistance) {
        a = dx > 0.0f ? 1.0f : 0.0f;
    } else if (IsObstacleAhead({1.0f, 0.0f})) {
        a = 0.0f;
    } else {
        a = dx > 0.0f ? 1.0f : 0.0f;
        for (AllyAgentController* other : AllAgents()) {
            if (other == this || !other->IsAlive()) continue;
            const float ox = other->transform().position().x;
            if (std::fabs(ox - x) < separationDistance) a += x > ox ? 0.5f : -0.5f;
        }
    }
    // Round half to even: 0.5 stands, 1.5 (clamped to 1) runs.
    const float dir = std::nearbyint(std::clamp(a, 0.0f, 1.0f));
    if (auto* move = horizontalMovement.get()) move->Moving(dir);
}

void AllyAgentController::RefreshAllFollowers() {
    for (AllyAgentController* agent : AllAgents())
        if (!agent->IsPlayerControlled()) {
            agent->_followAgent = nullptr;
            agent->_followTarget = nullptr;
        }
}

void AllyAgentController::Attacking() {
    AllyAgentController* leader = _followAgent.get();
    auto* army = armyController.get();
    if (!leader || !army || !leader->IsPlayerControlled() || army->CurrentState() != ArmyState::Idle) return;
    if (auto* main = army->MainWeaponController()) main->OnAttackWeapon();
}

void AllyAgentController::OnPickCharacter(PickCharacterPayload) { RefreshAllFollowers(); }

void AllyAgentController::OnChangeStateMainWeapon(Ammo::WeaponState state) {
    if (IsPlayerControlled()) return;
    auto* army = armyController.get();
    if (state == Ammo::WeaponState::Reloading) {
        _mainWeaponState = state;
        if (army) army->SetState(ArmyState::Sit);
    } else if (state == Ammo::WeaponState::Ready) {
        if (_mainWeaponState == Ammo::WeaponState::Reloading && army) army->SetState(ArmyState::Idle);
        _mainWeaponState = state;
    }
}

} // namespace MorvaGames::Ingame::GameCharacter
