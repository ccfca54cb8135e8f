#pragma once
#include "src/battle/characters/ArmyController.h"
#include "src/battle/characters/CharacterPayloads.h"

#include "engine/core/Delegate.h"
#include "engine/di/LifetimeScope.h"
#include "engine/math/Vec.h"

#include <vector>

namespace MorvaGames::Ingame::GameCharacter {

// Spawns the player's soldiers and moves the player's control between them.
class ArmyAllyManager : public Eng::Behaviour {
public:
    // Raised when the steered soldier died and no ally is left alive.
    Eng::Event<> OutOfAlly;

    const std::vector<Eng::Ref<ArmyController>>& Allies() const { return _allies; }
    // Copies `army` at `position` without rotation (injected by the battle's scope when there
    // is one), numbers it by the list's count and appends it.
    ArmyController* InstantiateAlly(const ArmyController& army, Eng::Vec3 position);
    // Picks the next (or previous) living ally after the old one, wrapping around. With none:
    // OutOfAlly when the old ally is dead; nothing when it still lives (a button press with no
    // one else to take over never loses the battle).
    void OnSwapAlly(SwapAllyPayload data);
    // Picks again the first living ally the player steers.
    void OnTrackingAllyPlayerControlling(TrackingAllyPlayerControllingPayload data);


protected:
    void Start() override;

private:
    std::vector<Eng::Ref<ArmyController>> _allies;
    Eng::Ref<Eng::DI::LifetimeScope> _scope; // the battle scope, once found
};

// Copies a soldier template through the scene's battle scope when one is built (so its stock
// users are injected), else plainly. The scope found is kept in `scope` for the next spawns, so
// a spawn does not search the scene again.
ArmyController* InstantiateSoldier(const ArmyController& army, Eng::Vec3 position, Eng::Ref<Eng::DI::LifetimeScope>& scope);

} // namespace MorvaGames::Ingame::GameCharacter
