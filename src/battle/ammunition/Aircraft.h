#pragma once
#include "src/battle/entity_system/EntityBehaviour.h"

namespace MorvaGames::Velk43::Ammunition {

// An entity kind without members or behaviour.
class Aircraft : public EntitySystem::EntityBehaviour {};

} // namespace MorvaGames::Velk43::Ammunition
