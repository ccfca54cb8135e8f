#pragma once
#include "engine/core/Component.h"

namespace MorvaGames::Velk43::Ammunition {

// A marker without behaviour.
class BulletExplode : public Eng::Behaviour {
public:
    bool ReceivesUpdates() const override { return false; }
};

} // namespace MorvaGames::Velk43::Ammunition
