#pragma once
#include "src/battle/entity_system/EntityBehaviour.h"

namespace MorvaGames::Ingame::GameCharacter {

// The allied agents' scene object; its per-frame step does nothing.
class AllyAgentManager : public EntitySystem::EntityBehaviour {
public:
    void OnUpdate() override {}
};

} // namespace MorvaGames::Ingame::GameCharacter
