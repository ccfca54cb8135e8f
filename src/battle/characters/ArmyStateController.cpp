/*
 * Filters the requests for a new state; a SetState made inside a handler is overwritten when the
 * outer call stores its own.
 */
#include "src/battle/characters/ArmyStateController.h"

namespace MorvaGames::Ingame::GameCharacter {

void ArmyStateController::SetState(ArmyState state) {
    if (state == _currentState || _currentState == ArmyState::Died || _currentState == ArmyState::Flag) return;
    const ArmyState previous = _currentState;
    OnStateChanged(previous, state);
    _currentState = state;
}

} // namespace MorvaGames::Ingame::GameCharacter
