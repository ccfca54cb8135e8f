#pragma once
#include <cstdint>

namespace MorvaGames::EntitySystem {

// The battle's state; stored and compared as a number.
enum class GameState : int32_t { Ready = 0, Playing = 1, Pause = 2, Win = 3, Lose = 4 };

// Published on the bus each time the battle logic sets a state.
struct GameStatePayload {
    GameState gameState = GameState::Ready;
};

} // namespace MorvaGames::EntitySystem
