#include "src/battle/control/GameDataSO.h"

#include <cmath>
#include <limits>

namespace MorvaGames::EntitySystem {

GameDataSO::GameDataSO() : Eng::Object("GameDataSO") {}

std::shared_ptr<GameDataSO> GameDataSO::Create() { return std::make_shared<GameDataSO>(); }

int32_t GameDataSO::TimeBattleInt() const {
    const float t = timeBattle;
    if (std::isnan(t)) return 0;
    // 2^31 is exactly representable; anything at or beyond it does not fit.
    if (t >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
    if (t <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(t); // truncation toward zero
}

} // namespace MorvaGames::EntitySystem
