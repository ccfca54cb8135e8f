#pragma once
#include "src/battle/characters/ArmyController.h"
#include "src/battle/entity_system/LifeArmyController.h"

namespace MorvaGames::Ingame::GameCharacter {

// A bunker gunner: fires its main gun whenever its line of fire meets a target.
class EnemyBonkeAgentController : public EntitySystem::EntityBehaviour {
public:
    Eng::Ref<ArmyController> armyController;
    Eng::Ref<LifeArmyController> lifeArmyController;
    float detectRadius = 10.0f;
    uint32_t enemyLayerMask = 0;
    Eng::Ref<Eng::Transform> raycastPoint;
    Eng::Ref<Eng::Transform> bodyTransform;

    Eng::Transform* CurrentTarget() const { return _currentTarget.get(); }
    void OnUpdate() override;
    // Driven by the entity loop alone (Start still runs).
    bool ReceivesUpdates() const override { return false; }

private:
    Eng::Ref<Eng::Transform> _currentTarget;
};

} // namespace MorvaGames::Ingame::GameCharacter
