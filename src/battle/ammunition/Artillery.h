#pragma once
#include "engine/core/Component.h"

namespace MorvaGames::Velk43::Ammunition {

// Marks an artillery piece; no behaviour.
class Artillery : public Eng::Behaviour {
public:
};

} // namespace MorvaGames::Velk43::Ammunition
