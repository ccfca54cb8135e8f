#pragma once
#include "src/battle/characters/AgentState.h"
#include "src/battle/characters/ArmyController.h"
#include "src/battle/entity_system/LifeArmyController.h"

#include <vector>

namespace MorvaGames::Ingame::GameCharacter {

// An enemy rifleman: it pairs with the nearest unpaired rifleman, one of the two shooting while
// the other crouches, and the roles swap each time the shooter reloads. The shooter throws a
// grenade from a sitting posture, fires along its line of fire when standing, and fires at
// anything close, turning to it.
class EnemyAgentController : public EntitySystem::EntityBehaviour {
public:
    Eng::Ref<ArmyController> armyController; // the soldier it drives
    Eng::Ref<ArmyStateController> armyStateController; // its state
    Eng::Ref<EntityBehaviours::Entity2DHorizontalMovement> horizontalMovement; // turned to face targets
    Eng::Ref<LifeArmyController> lifeArmyController; // dead: it does nothing
    Eng::Ref<Velk43::Ammunition::WeaponController> grenadeWeaponController; // thrown from a sitting posture
    float shootDelay = 0.5f; // not used
    float detectRadius = 10.0f; // length of the line of fire
    uint32_t enemyLayerMask = 0; // layers of its targets
    Eng::Ref<Eng::Transform> raycastPoint; // origin of the line of fire (its own position when empty)
    Eng::Ref<Eng::Transform> bodyTransform; // its local rotation tells the facing
    float detectRadiusAttackNearly = 5.0f; // close-combat radius
    float detectRadiusAttackGrenade = 5.0f; // grenade radius
    bool hasPaired = false; // paired once; a lone survivor never pairs again

    // Every enabled enemy agent.
    static std::vector<EnemyAgentController*>& AllAgents();

    AgentState CurrentState() const { return _currentState; }
    EnemyAgentController* Partner() const { return _partner.get(); }
    Eng::Transform* CurrentTarget() const { return _currentTarget.get(); }
    bool IsAlive() const;

    // Stores the role (the posture is changed only by the reload rule).
    void UpdateState(AgentState newState);
    // Pairs with the nearest living unpaired agent; a random draw decides who shoots first.
    void FindAndPair();
    // The line of fire (a ray from raycastPoint over detectRadius, right when bodyTransform is
    // not turned about y, else left) meets a target.
    bool HasTargetInRange() const;
    // A target within detectRadiusAttackNearly / detectRadiusAttackGrenade of the soldier's own
    // position; either check stores what it found (or none) as the current target.
    bool HasTargetInRangeAttack();
    bool HasTargetInRangeAttackGrenade();
    // 1 when the current target is to the right, -1 to the left, 0 without one.
    float GetTargetDirection() const;
    void OnChangeStateWeapon(Velk43::Ammunition::WeaponState state);
    void OnUpdate() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool CircleCheck(float radius);
    void FireMain();

    Eng::Ref<EnemyAgentController> _partner;
    float _checkInterval = 1.0f;
    float _checkTimer = 0.0f;
    AgentState _currentState = AgentState::Idle;
    bool _isPartnerDead = false;
    Eng::Ref<Eng::Transform> _currentTarget;
    Eng::Ref<Velk43::Ammunition::Weapon> _mainWeapon;
};

} // namespace MorvaGames::Ingame::GameCharacter
