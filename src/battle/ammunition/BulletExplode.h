#pragma once
#include "engine/core/Component.h"

namespace MorvaGames::Velk43::Ammunition {

// A marker without behaviour.
class BulletExplode : public Eng::Behaviour {
public:
};

} // namespace MorvaGames::Velk43::Ammunition
