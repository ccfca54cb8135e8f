#pragma once
#include "src/battle/control/GameState.h"
#include "src/battle/entity_system/Entity2DMovement.h"

#include "engine/core/Component.h"

namespace MorvaGames::Ingame::GameCharacter {

// Lets a soldier move and turn only while the battle is being played.
class CharacterControlState : public Eng::Behaviour {
public:
    Eng::Ref<EntityBehaviours::Entity2DMovement> entity2DMovement; // the movement it switches

    void OnGameState(EntitySystem::GameStatePayload payload);

protected:
    void Awake() override;
    void OnDestroy() override;
};

} // namespace MorvaGames::Ingame::GameCharacter
