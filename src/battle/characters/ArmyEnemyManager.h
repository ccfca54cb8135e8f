#pragma once
#include "src/battle/characters/ArmyController.h"

#include "engine/core/Delegate.h"
#include "engine/di/LifetimeScope.h"
#include "engine/math/Vec.h"

#include <optional>
#include <vector>

namespace MorvaGames::Ingame::GameCharacter {

// Spawns the enemy's soldiers and tells when the last of them has fallen.
class ArmyEnemyManager : public Eng::Behaviour {
public:
    Eng::Ref<Eng::Transform> commandPosition; // the enemy's command post (editor)
    // Raised once when no listed enemy is alive any more; the list is then emptied.
    Eng::Event<> OutOfEnemy;

    const std::vector<Eng::Ref<ArmyController>>& Enemies() const { return _enemy; }
    // Copies `army` at `position` without rotation, numbers and lists it and hears its death.
    ArmyController* InstantiateEnemy(const ArmyController& army, Eng::Vec3 position);
    // The leftmost of the command post and every living enemy (a soldier replaces the choice
    // only when strictly further left); nothing with neither.
    std::optional<Eng::Vec3> GetLowestXPositionEnemy() const;
    // Stops hearing every listed soldier's death and empties the list.
    void RemoveAllEnemy();
    void OnDiedEnemy();


private:
    std::vector<Eng::Ref<ArmyController>> _enemy;
    Eng::Ref<Eng::DI::LifetimeScope> _scope; // the battle scope, once found
};

} // namespace MorvaGames::Ingame::GameCharacter
