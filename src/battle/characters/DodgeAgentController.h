#pragma once
#include "src/battle/characters/ArmyController.h"
#include "src/battle/entity_system/LifeArmyController.h"

#include <limits>

namespace MorvaGames::Ingame::GameCharacter {

// Makes an AI soldier duck (toggle its posture) when a projectile comes within checkRadius, and
// stand up again once none has come for undodgeDelay seconds.
class DodgeAgentController : public EntitySystem::EntityBehaviour {
public:
    Eng::Ref<ArmyController> armyController; // the soldier that ducks
    Eng::Ref<LifeArmyController> lifeArmyController; // dead: it does nothing
    float checkRadius = 5.0f; // how close a projectile makes it duck
    uint32_t bulletLayer = 0; // layer mask of the projectiles to duck from
    float undodgeDelay = 5.0f; // seconds without a threat before it stands
    float timeSinceLastThreat = std::numeric_limits<float>::infinity(); // seconds since the last threat
    bool isDodging = false; // ducking now

    // The soldier's posture toggle.
    void DodgeAgent();
    // Stands up (Idle).
    void UnDodgeAgent();
    void OnUpdate() override;

protected:
    void Start() override;
};

} // namespace MorvaGames::Ingame::GameCharacter
