#pragma once
#include "src/game_data/records/GameEnums.h"

namespace Velk21::GameBattleController {

// A value for one difficulty.
template <class T>
struct DiffData {
    BattleDiffType diffType = BattleDiffType::None;
    T diffData{};

    // No difficulty named.
    bool IsEmpty() const { return diffType == BattleDiffType::None; }
    void SetDefault() { diffType = BattleDiffType::None; }
};

} // namespace Velk21::GameBattleController
