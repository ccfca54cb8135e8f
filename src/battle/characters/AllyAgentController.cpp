#include "src/battle/characters/AllyAgentController.h"

#include "src/core/message/DisposableExtensions.h"
#include "src/core/message/MorvaPipe.h"

#include "engine/core/Engine.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/PhysicsWorld2D.h"

#include <algorithm>
#include <cmath>

namespace MorvaGames::Ingame::GameCharacter {

namespace Ammo = Velk43::Ammunition;
using MorvaMessage::DisposableExtensions;
using MorvaMessage::MorvaPipe;

namespace {

// The listed agents sorted by x, taken at most once a frame: soldiers move only in the physics
// step, so within a frame their places stand, and the check for soldiers too close looks only at
// those near a soldier instead of at every agent. Whether one lives is asked when it is found.
struct ColumnIndex {
    struct Entry {
        float x;
        AllyAgentController* agent;
    };
    std::vector<Entry> entries;
    const void* world = nullptr;
    int frame = -1;
    uint64_t step = 0;
    uint64_t listVersion = ~uint64_t{0};
};

ColumnIndex& Column() {
    static ColumnIndex index;
    return index;
}

// Counts the changes of the agent list, so the index knows when to be taken again.
uint64_t& ListVersion() {
    static uint64_t version = 0;
    return version;
}

const std::vector<ColumnIndex::Entry>& SortedAgents() {
    ColumnIndex& index = Column();
    auto& physics = Eng::PhysicsWorld2D::Get();
    const int frame = Eng::Time::frameCount();
    const uint64_t step = physics.stepCount();
    if (index.world == &physics && index.frame == frame && index.step == step && index.listVersion == ListVersion())
        return index.entries;
    index.world = &physics;
    index.frame = frame;
    index.step = step;
    index.listVersion = ListVersion();
    index.entries.clear();
    for (AllyAgentController* agent : AllyAgentController::AllAgents()) {
        const float x = agent->transform().position().x;
        if (!std::isnan(x)) index.entries.push_back({x, agent}); // a NaN place is never near anyone
    }
    std::sort(index.entries.begin(), index.entries.end(),
              [](const ColumnIndex::Entry& a, const ColumnIndex::Entry& b) { return a.x < b.x; });
    return index.entries;
}

} // namespace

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
    if (std::find(all.begin(), all.end(), this) == all.end()) {
        all.push_back(this);
        ++ListVersion();
    }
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
    if (_listed && std::erase(AllAgents(), this) > 0) ++ListVersion();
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
        // Every other living agent closer than separationDistance pushes by a half (the sum of
        // halves does not depend on the order). |ox - x| grows both ways from x along the
        // sorted places, so the scan stops at the first one out of reach on either side.
        if (!std::isnan(x)) {
            const auto& sorted = SortedAgents();
            const auto from = std::lower_bound(sorted.begin(), sorted.end(), x,
                                               [](const ColumnIndex::Entry& e, float v) { return e.x < v; });
            auto push = [&](const ColumnIndex::Entry& e) {
                if (e.agent != this && e.agent->IsAlive()) a += x > e.x ? 0.5f : -0.5f;
            };
            for (auto it = from; it != sorted.end() && std::fabs(it->x - x) < separationDistance; ++it) push(*it);
            for (auto it = from; it != sorted.begin();) {
                --it;
                if (!(std::fabs(it->x - x) < separationDistance)) break;
                push(*it);
            }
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
