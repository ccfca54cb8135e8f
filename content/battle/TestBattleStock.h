#pragma once
// The test battle's stock: a scope of its own that pays the allied soldiers' guns and the
// player's artillery of a scene built from battle data without the campaign's battle scope
// (the test battle, its showcase, the benchmarks).
#include "content/battle/BattleContent.h"
#include "content/battle/TestBattleScope.h"

#include <cstdint>

namespace Content {

// Shells the test battle holds for each allied artillery piece.
inline constexpr int32_t kTestBattleShellsPerGun = 100;

// Builds the stock in the scene being built, before any soldier exists: twelve magazines (or
// twelve throws) for every gun of every allied soldier of `data`, and `shellsPerGun` shells for
// every allied artillery piece of `scene`, which it hands to those pieces.
TestBattleScope* BuildTestBattleStock(const BattleSceneData& data, const BattleSceneObjects& scene,
                                      int32_t shellsPerGun = kTestBattleShellsPerGun);

} // namespace Content
