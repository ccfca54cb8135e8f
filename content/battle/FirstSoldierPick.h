#pragma once
// Hands the player the first soldier of a squad when the scene starts.
#include "src/battle/characters/ArmyAllyManager.h"

#include "engine/core/Behaviour.h"

namespace Content {

class FirstSoldierPick : public Eng::Behaviour {
public:
    Eng::Ref<MorvaGames::Ingame::GameCharacter::ArmyAllyManager> allies; // whose first living ally is picked

protected:
    // Picks the first living ally of the manager (nothing when none lives).
    void Start() override;
};

} // namespace Content
