#pragma once
#include "src/battle/characters/ArmyState.h"

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"

namespace MorvaGames::Ingame::GameCharacter {

// A soldier's current state. A change raises OnStateChangedAction(previous, new) before the new
// state is stored, so its handlers still read the previous one.
class ArmyStateController : public Eng::Behaviour {
public:
    Eng::Event<ArmyState, ArmyState> OnStateChangedAction;

    ArmyState CurrentState() const { return _currentState; }
    // Ignored for the current state and once Died or Flag; otherwise raises, then stores.
    void SetState(ArmyState state);
    // Only raises the callback.
    void OnStateChanged(ArmyState previous, ArmyState current) { OnStateChangedAction.Invoke(previous, current); }


private:
    ArmyState _currentState = ArmyState::Idle;
};

} // namespace MorvaGames::Ingame::GameCharacter
