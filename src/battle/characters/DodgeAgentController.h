#pragma once
#include "src/battle/characters/ArmyController.h"
#include "src/battle/entity_system/LifeArmyController.h"

#include <limits>

namespace MorvaGames::Ingame::GameCharacter {

// Makes an AI soldier duck (toggle its posture) when a projectile comes within checkRadius, and
// stand up again once none has come for undodgeDelay seconds.
class DodgeAgentController : public EntitySystem::EntityBehaviour {
public:
    Eng::Ref<ArmyController> armyController;
    Eng::Ref<LifeArmyController> lifeArmyController;
    float checkRadius = 5.0f;
    uint32_t bulletLayer = 0; // layer mask of the projectiles to duck from
    float undodgeDelay = 5.0f;
    float timeSinceLastThreat = std::numeric_limits<float>::infinity();
    bool isDodging = false;

    // The soldier's posture toggle.
    void DodgeAgent();
    // Stands up (Idle).
    void UnDodgeAgent();
    void OnUpdate() override;
    // Driven by the entity loop alone (Start still runs).
    bool ReceivesUpdates() const override { return false; }

protected:
    void Start() override;
};

} // namespace MorvaGames::Ingame::GameCharacter
