/*
 * Runs riflemen in pairs that find each other through one shared list and write each other's role
 * directly. OnUpdate first notices a lost partner, then tries to pair, and only in the Shooting
 * role goes on to grenades, aimed fire and close fire. The swap of roles does not come from the
 * update but from the main weapon's state event, so OnEnable must hook that weapon and OnDisable
 * must unhook it.
 */
#include "src/battle/characters/EnemyAgentController.h"

#include "engine/core/Engine.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/platform/Random.h"

#include <algorithm>

namespace MorvaGames::Ingame::GameCharacter {

namespace Ammo = Velk43::Ammunition;

// The list is built on first use, so it is there for whichever agent is enabled first. It holds
// plain pointers, which is why OnDisable has to take the agent out.
std::vector<EnemyAgentController*>& EnemyAgentController::AllAgents() {
    static std::vector<EnemyAgentController*> agents;
    return agents;
}

void EnemyAgentController::OnEnable() {
    EntityBehaviour::OnEnable();
    if (auto* army = armyController.get())
        if (auto* main = army->MainWeaponController())
            if (auto* weapon = main->Weapon()) {
                weapon->OnChangeState +=
                    Eng::Delegate<void(Ammo::WeaponState)>::Bind(this, &EnemyAgentController::OnChangeStateWeapon);
                // Remembered so that OnDisable unhooks from this same weapon, even if the
                // soldier's main weapon is another one by then.
                _mainWeapon = weapon;
            }
    AllAgents().push_back(this);
}

void EnemyAgentController::OnDisable() {
    EntityBehaviour::OnDisable();
    if (auto* weapon = _mainWeapon.get())
        weapon->OnChangeState -=
            Eng::Delegate<void(Ammo::WeaponState)>::Bind(this, &EnemyAgentController::OnChangeStateWeapon);
    _mainWeapon = nullptr;
    auto& all = AllAgents();
    auto it = std::find(all.begin(), all.end(), this);
    if (it != all.end()) all.erase(it);
}

bool EnemyAgentController::IsAlive() const {
    auto* life = lifeArmyController.get();
    return life && life->IsAlive();
}

void EnemyAgentController::UpdateState(AgentState newState) { _currentState = newState; }

// Writes both sides of the pair in one go, so the chosen agent does not search for itself. With a
// fallen agent at distance 3 and unpaired living ones at 4 and 7, the one at 4 is taken; at equal
// distances the earlier in the list stays.
void EnemyAgentController::FindAndPair() {
    const Eng::Vec3 at = transform().position();
    EnemyAgentController* best = nullptr;
    float bestDistance = 0.0f;
    for (EnemyAgentController* other : AllAgents()) {
        // The fallen stay listed; pairing with one would leave this soldier alone for good.
        if (other == this || other->hasPaired || !other->IsAlive()) continue;
        const float d = (other->transform().position() - at).magnitude();
        if (!best || d < bestDistance) {
            best = other;
            bestDistance = d;
        }
    }
    // hasPaired stays false here, so OnUpdate tries again after the next interval.
    if (!best) return;
    _partner = best;
    best->_partner = this;
    hasPaired = true;
    best->hasPaired = true;
    if (Eng::Random::Value() > 0.5f) {
        UpdateState(AgentState::Shooting);
        best->UpdateState(AgentState::Crouching);
    } else {
        UpdateState(AgentState::Crouching);
        best->UpdateState(AgentState::Shooting);
    }
}

bool EnemyAgentController::HasTargetInRange() const {
    const Eng::Transform* origin = raycastPoint ? raycastPoint.get() : &transform();
    const Eng::Vec3 at = origin->position();
    const bool right = !bodyTransform || bodyTransform->localRotation().y == 0.0f;
    return static_cast<bool>(
        Eng::Physics2D::Raycast({at.x, at.y}, {right ? 1.0f : -1.0f, 0.0f}, detectRadius, enemyLayerMask));
}

// Overwrites the current target on each call, also with none, so GetTargetDirection answers for
// the latest check, whichever radius it used.
bool EnemyAgentController::CircleCheck(float radius) {
    const Eng::Vec3 at = transform().position();
    Eng::Collider2D* hit = Eng::Physics2D::OverlapCircle({at.x, at.y}, radius, enemyLayerMask);
    _currentTarget = hit ? &hit->transform() : nullptr;
    return hit != nullptr;
}

bool EnemyAgentController::HasTargetInRangeAttack() { return CircleCheck(detectRadiusAttackNearly); }
bool EnemyAgentController::HasTargetInRangeAttackGrenade() { return CircleCheck(detectRadiusAttackGrenade); }

float EnemyAgentController::GetTargetDirection() const {
    auto* target = _currentTarget.get();
    if (!target) return 0.0f;
    // A target at exactly the same x counts as being on the left.
    return target->position().x > transform().position().x ? 1.0f : -1.0f;
}

void EnemyAgentController::FireMain() {
    if (auto* army = armyController.get())
        if (auto* main = army->MainWeaponController()) main->OnAttackWeapon();
}

void EnemyAgentController::OnUpdate() {
    if (!IsAlive()) return;
    // WasAssigned tells a partner that has been destroyed from one that was never found, as get()
    // gives null for both. _isPartnerDead then keeps this from running again.
    if (_partner.WasAssigned() && !_isPartnerDead) {
        EnemyAgentController* partner = _partner.get();
        if (!partner || !partner->IsAlive()) {
            _isPartnerDead = true;
            _partner = nullptr;
            UpdateState(AgentState::Shooting);
        }
    }
    _checkTimer += Eng::Time::deltaTime();
    // Scanning the whole list is limited to one attempt per interval, and it stops for good once
    // the agent has paired.
    if (!hasPaired && _checkTimer >= _checkInterval) {
        _checkTimer = 0.0f;
        FindAndPair();
    }
    // An agent still waiting for a partner stops here too: its role is Idle until a pairing gives
    // it another.
    if (_currentState != AgentState::Shooting) return;
    auto* army = armyController.get();
    const ArmyState state = army ? army->CurrentState() : ArmyState::None;
    // The close check asks what the grenade check just asked when both radii are the same and
    // nothing was thrown in between: its answer (and the target it stored) is taken as it is.
    bool closeKnown = false, close = false;
    if (state == ArmyState::Sit) {
        auto* grenades = grenadeWeaponController.get();
        auto* weapon = grenades ? grenades->Weapon() : nullptr;
        const bool found = HasTargetInRangeAttackGrenade();
        if (found && weapon && weapon->State() == Ammo::WeaponState::Ready) {
            // After a throw closeKnown stays false and the circle is asked again below. With both
            // radii at 5 and a grenade that is not Ready, one query serves both checks.
            grenades->OnAttackWeapon();
        } else if (detectRadiusAttackGrenade == detectRadiusAttackNearly) {
            closeKnown = true;
            close = found;
        }
    } else if (state == ArmyState::Idle) {
        if (HasTargetInRange()) FireMain();
    }
    auto* move = horizontalMovement.get();
    if (closeKnown ? close : HasTargetInRangeAttack()) {
        // The direction comes from the target stored by the close check, and the turn is made
        // before the shot is asked for.
        if (move) move->Flip(GetTargetDirection());
        FireMain();
    } else if (move) {
        move->Flip(-1.0f);
    }
}

void EnemyAgentController::OnChangeStateWeapon(Ammo::WeaponState state) {
    // A reload in the Crouching role must not pass: SitDown is a toggle, so it would make a
    // soldier who already sits stand up.
    if (state != Ammo::WeaponState::Reloading || _currentState == AgentState::Crouching) return;
    UpdateState(AgentState::Crouching);
    if (auto* army = armyController.get()) army->SitDown();
    if (auto* partner = _partner.get()) partner->UpdateState(AgentState::Shooting);
}

} // namespace MorvaGames::Ingame::GameCharacter
