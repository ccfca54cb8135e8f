#pragma once
#include "engine/core/Object.h"

#include <cstdint>
#include <memory>

namespace MorvaGames::EntitySystem {

// Shared battle data asset (one per run, held by std::shared_ptr): the remaining battle time,
// written by the battle logic while playing and read by the timer label. It is not reset between
// battles: it keeps the last value written until the next battle's first playing frame.
class GameDataSO : public Eng::Object {
public:
    // Where the asset is made in the editor.
    static constexpr const char* kCreateAssetMenu = "Ingame/Common/GameDataSO";

    float timeBattle = 0.0f; // seconds

    GameDataSO();
    static std::shared_ptr<GameDataSO> Create();

    float TimeBattle() const { return timeBattle; }
    // Truncated toward zero; a time outside the 32-bit range (or not a number) saturates
    // (NaN reads 0) instead of being undefined.
    int32_t TimeBattleInt() const;
    void TimeRunning(float time) { timeBattle = time; }
};

} // namespace MorvaGames::EntitySystem
