#pragma once
#include "src/battle/characters/ArmyController.h"
#include "src/battle/entity_system/LifeArmyController.h"

namespace MorvaGames::Ingame::GameCharacter {

// A bunker gunner: fires its main gun whenever its line of fire meets a target.
class EnemyBonkeAgentController : public EntitySystem::EntityBehaviour {
public:
    Eng::Ref<ArmyController> armyController; // the gunner
    Eng::Ref<LifeArmyController> lifeArmyController; // dead: it does nothing
    float detectRadius = 10.0f; // length of the line of fire
    uint32_t enemyLayerMask = 0; // layers of its targets
    Eng::Ref<Eng::Transform> raycastPoint; // origin of the line of fire (its own position when empty)
    Eng::Ref<Eng::Transform> bodyTransform; // turned about y: it fires to the left

    Eng::Transform* CurrentTarget() const { return _currentTarget.get(); }
    void OnUpdate() override;

private:
    Eng::Ref<Eng::Transform> _currentTarget;
};

} // namespace MorvaGames::Ingame::GameCharacter
