/*
 * Names the root scope as parent on construction and registers the scene's stock, if one is set,
 * on top of the base configuration.
 */
#include "src/battle/control/GameBattleScope.h"

#include "src/game_data/startup/GameDataScopes.h"

namespace Velk21::GameBattleController {

GameBattleScope::GameBattleScope() { parentReference = Eng::DI::ParentReference::Of<GameDataScopes>(); }

void GameBattleScope::Configure(Eng::DI::ContainerBuilder& builder) {
    LifetimeScope::Configure(builder);
    if (auto* stock = gameBattleController.get()) builder.RegisterInstance(*stock);
}

} // namespace Velk21::GameBattleController
