#pragma once
#include "src/battle/ammunition/GameBattleInventory.h"

#include "engine/di/LifetimeScope.h"

namespace Velk21::GameBattleController {

// The battle scene's injection scope, a child of the game's root scope: it adds the scene's
// battle stock; every other service comes from the root.
class GameBattleScope : public Eng::DI::LifetimeScope {
public:
    GameBattleScope();

    // The scene's battle stock (editor).
    Eng::Ref<MorvaGames::Velk43::Ammunition::GameBattleInventory> gameBattleController;

protected:
    void Configure(Eng::DI::ContainerBuilder& builder) override;
};

} // namespace Velk21::GameBattleController
