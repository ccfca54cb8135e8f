#pragma once
#include "src/battle/characters/ArmyEnemyManager.h"
#include "src/battle/control/CallArtilleryPayloads.h"

#include "engine/core/Component.h"

namespace MorvaGames::Velk21::GameBattleController {

// Turns the player's confirmed call into an artillery call on the leftmost enemy position.
class AllyCallArtilleryCommand : public Eng::Behaviour {
public:
    Eng::Ref<Ingame::GameCharacter::ArmyEnemyManager> armyEnemyManager;


    // Publishes CallArtilleryPayload {the enemy manager's leftmost position, ally}; nothing when
    // there is no such position (no command position and no living enemy).
    void OnAllyCallArtilleryConfirm(AllyCallArtilleryConfirmPayload data);

protected:
    // Subscribes OnAllyCallArtilleryConfirm for the component's lifetime.
    void Awake() override;
};

} // namespace MorvaGames::Velk21::GameBattleController
