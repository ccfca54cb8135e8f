/*
 * Drives a battle from its intro through a list of phases to a result. Each phase gets two
 * callbacks: completion advances the shared index and starts the next phase, failure reports Lose.
 * SetUp has to come before StartScripting, since state changes without a setter are dropped.
 */
#include "src/battle/control/CommonBattleScripting.h"

#include <stdexcept>

namespace Velk21::GameBattleController {

void CommonBattleScripting::StartScripting() { RunIntroduce().Forget(); }

Eng::Task<void> CommonBattleScripting::RunIntroduce() {
    // Reset before the intro starts, because the intro's callback begins the phases at this index.
    _currentIndexSc = 0;
    IntroduceBattle* intro = introduceBattle.get();
    if (!intro) throw std::runtime_error("CommonBattleScripting: the battle has no intro");
    intro->StartIntroduce([this] { OnCompleteIntroduce(); });
    co_return;
}

void CommonBattleScripting::OnCompleteIntroduce() {
    // Set before the phases start: one that completes inside its own start call may already reach
    // Win, which a later Playing would overwrite.
    SetGameState(GameState::Playing);
    OnScriptingPlayBattle();
}

void CommonBattleScripting::OnScriptingPlayBattle() {
    if (_currentIndexSc < 0 || static_cast<size_t>(_currentIndexSc) >= scriptingControllers.size()) {
        OnCompleteScripting();
        return;
    }
    ScriptingController* phase = scriptingControllers[static_cast<size_t>(_currentIndexSc)].get();
    if (!phase) {
        OnCompleteScripting(); // a phase that is gone is passed over
        return;
    }
    phase->StartScripting([this] { OnCompleteScripting(); }, [this] { OnFailScripting(); });
}

void CommonBattleScripting::OnCompleteScripting() {
    ++_currentIndexSc;
    // With 3 phases, indexes 1 and 2 start the next phase and 3 gives Win. An empty list comes
    // here from index 0 and wins at once.
    if (static_cast<size_t>(_currentIndexSc) < scriptingControllers.size()) OnScriptingPlayBattle();
    else SetGameState(GameState::Win);
}

void CommonBattleScripting::OnSkipIntroduce() {
    if (IntroduceBattle* intro = introduceBattle.get()) intro->EndIntro();
    SetGameState(GameState::Playing);
    OnScriptingPlayBattle();
}

void CommonBattleScripting::StopRunningScripting() {
    // After the last phase the index lies past the end, so nothing is left to stop.
    if (_currentIndexSc < 0 || static_cast<size_t>(_currentIndexSc) >= scriptingControllers.size()) return;
    if (ScriptingController* phase = scriptingControllers[static_cast<size_t>(_currentIndexSc)].get())
        phase->StopScripting();
}

} // namespace Velk21::GameBattleController
