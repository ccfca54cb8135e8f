#pragma once
#include "src/battle/control/GameState.h"
#include "src/battle/control/IntroduceBattle.h"
#include "src/battle/control/ScriptingController.h"

#include "engine/core/Component.h"
#include "engine/tasks/Task.h"

#include <functional>
#include <vector>

namespace Velk21::GameBattleController {

// Runs the intro, then the scene's phases one after another in their listed order: the next
// phase starts inside the call that completed the previous one; after the last the battle is
// won, a failing phase loses it.
class CommonBattleScripting : public Eng::Behaviour {
public:
    using GameState = MorvaGames::EntitySystem::GameState;

    Eng::Ref<IntroduceBattle> introduceBattle;
    std::vector<Eng::Ref<ScriptingController>> scriptingControllers; // in the order they run

    // Keeps the logic's state setter.
    void SetUp(std::function<void(GameState)> setGameState) { _setGameState = std::move(setGameState); }
    // Index 0, then the intro (started without waiting).
    void StartScripting();
    // The intro ended: Playing, then the first phase.
    void OnCompleteIntroduce();
    // Starts the phase at the current index, or completes the scripting past the end.
    void OnScriptingPlayBattle();
    // Next phase, or Win after the last.
    void OnCompleteScripting();
    void OnFailScripting() { SetGameState(GameState::Lose); }
    // For editor-bound controls.
    void EndBattle(GameState stateEnd) { SetGameState(stateEnd); }
    void OnSkipIntroduce();
    // Ends the phase that is running without completing or failing it (the battle ended).
    void StopRunningScripting();

    int32_t CurrentIndex() const { return _currentIndexSc; }

private:
    Eng::Task<void> RunIntroduce();
    void SetGameState(GameState state) {
        if (_setGameState) _setGameState(state);
    }

    std::function<void(GameState)> _setGameState;
    int32_t _currentIndexSc = 0;
};

} // namespace Velk21::GameBattleController
