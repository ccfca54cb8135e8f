#pragma once
#include "src/battle/entity_system/EntityBehaviour.h"

namespace MorvaGames::Ingame::GameCharacter {

// The allied agents' scene object; its per-frame step does nothing.
class AllyAgentManager : public EntitySystem::EntityBehaviour {
public:
    void OnUpdate() override {}
    // Driven by the entity loop alone (Start still runs).
    bool ReceivesUpdates() const override { return false; }
};

} // namespace MorvaGames::Ingame::GameCharacter
