#pragma once
#include "src/game_data/holders/MapBattleDataHolder.h"

namespace Velk21::MapBattle {

// The difficulty chosen on the campaign map (Normal before the progress has loaded).
inline BattleDiffType CurrentDifficulty(const MapBattleDataHolder* holder) {
    if (!holder || !holder->Data()) return BattleDiffType::Normal;
    return holder->Data()->currentDiffType;
}

} // namespace Velk21::MapBattle
