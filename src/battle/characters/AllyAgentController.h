#pragma once
#include "src/battle/characters/ArmyController.h"
#include "src/battle/entity_system/LifeArmyController.h"

#include <vector>

namespace MorvaGames::Ingame::GameCharacter {

// An allied soldier the player does not steer: it follows the nearest ally ahead in a loose
// column, keeps apart from the others, stops at obstacles and sits while its gun reloads. Allies
// never walk left on their own.
class AllyAgentController : public EntitySystem::EntityBehaviour {
public:
    float followDistance = 10.0f;   // gap beyond which it closes up
    float separationDistance = 1.0f; // gap under which two soldiers push apart
    float visionRange = 20.0f;      // how far ahead a leader may be
    Eng::Ref<Eng::Transform> raycastOrigin; // origin of the obstacle probe (its own position when empty)
    float raycastDistance = 2.0f; // length of the obstacle probe
    uint32_t obstacleLayerMask = 0; // layers that stop the column
    Eng::Ref<ArmyController> armyController; // the soldier it drives
    Eng::Ref<EntityBehaviours::Entity2DHorizontalMovement> horizontalMovement; // runs it right or stops it
    Eng::Ref<LifeArmyController> lifeArmyController; // dead: it does nothing
    Eng::Ref<ArmyStateController> armyStateController; // its state

    // Every started ally agent.
    static std::vector<AllyAgentController*>& AllAgents();

    bool IsPlayerControlled() const;
    bool IsAlive() const;
    float SeparationDistance() const { return separationDistance; }
    float FollowDistance() const { return followDistance; }
    AllyAgentController* Leader() const { return _followAgent.get(); }

    // The nearest other living agent strictly ahead to the right within visionRange (the first
    // of equals), or nullptr.
    AllyAgentController* FindBestLeader() const;
    // Whether the probe from raycastOrigin along `direction` meets an obstacle.
    bool IsObstacleAhead(Eng::Vec2 direction) const;
    // One frame of following. The others' places are taken once a frame (soldiers move only in
    // the physics step); whether each lives is asked when it is met.
    void Moving();
    // Every agent the player does not steer forgets its leader.
    static void RefreshAllFollowers();
    // Fires the main gun when the leader is the player's soldier and this one stands idle.
    void Attacking();
    void OnPickCharacter(PickCharacterPayload data);
    void OnChangeStateMainWeapon(Velk43::Ammunition::WeaponState state);

    void OnUpdate() override { Moving(); }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Eng::Ref<Eng::Transform> _followTarget;
    Eng::Ref<AllyAgentController> _followAgent;
    Velk43::Ammunition::WeaponState _mainWeaponState = Velk43::Ammunition::WeaponState::Unavailable;
    Eng::Ref<Velk43::Ammunition::Weapon> _mainWeapon;
    bool _listed = false;
};

} // namespace MorvaGames::Ingame::GameCharacter
