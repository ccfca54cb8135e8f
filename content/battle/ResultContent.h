#pragma once
// The end of a battle: the result modal's template ("prefab_ingame_result_battle_modal") with its
// win, loss and reward panels and the two report lists, and the objects a battle scene adds so
// that its end opens the modal and pays its rewards.
#include "src/battle/control/GameBattleLogicController.h"

#include "engine/di/LifetimeScope.h"

#include <memory>

class MetricCalculator;

namespace Content {

inline constexpr const char* kResultModalKey = "prefab_ingame_result_battle_modal";

// The reward formulas of the run, filled from the catalogues.
const std::shared_ptr<const MetricCalculator>& BattleMetricCalculator();

// Registers the result modal's template and the two result showcase scenes (idempotent).
void RegisterResultContent();

// Adds to the scene being built: the battle report, the UI controller that opens the result when
// `logic` ends the battle, the reward listener (injected by `scope`), and a canvas above the HUD
// holding the modal container the result opens in.
void AddBattleResult(Velk21::GameBattleController::GameBattleLogicController* logic, Eng::DI::LifetimeScope* scope);

} // namespace Content
