/*
 * Both outcomes run one coroutine and differ only in the isWin flag. It shows the modal, lets at
 * least one frame pass, and only then reads the logic and report controllers, so what it hands to
 * ResultBattleModal::Setup is their state after the wait.
 */
#include "src/battle/hud/SarvoBattleUIController.h"

#include "src/battle/hud/ResultBattleModal.h"
#include "src/ui/dialogs/ModalContainer.h"

#include "engine/core/Time.h"
#include "engine/tasks/Scheduler.h"

namespace MorvaGames::Velk21::SarvoBattle {

namespace UI = Core::UINavigator;
using IngameUICommon::ResultBattleModal;

void SarvoBattleUIController::OnWin() { OpenResult(true).Forget(); }

void SarvoBattleUIController::OnLose() { OpenResult(false).Forget(); }

Eng::Task<void> SarvoBattleUIController::OpenResult(bool isWin) {
    // This object may be destroyed while the coroutine is suspended; the reference lets the check
    // after the waits notice that before any member is read.
    Eng::Ref<SarvoBattleUIController> self(this);
    const int endFrame = Eng::Time::frameCount();
    UI::Modal* shown = co_await UI::ModalContainer::Show(ResultBattleModal::kModalKey);
    Eng::Ref<UI::Modal> modal(shown);
    // A template already in the cache is copied inside the call: the fill still waits a frame.
    if (Eng::Time::frameCount() == endFrame) co_await Eng::Tasks::NextFrame();
    auto* result = dynamic_cast<ResultBattleModal*>(modal.get());
    // A missing modal or one of another type ends here too, since the cast then gives null.
    if (!result || !self) co_return;
    auto* logic = gameBattleLogicController.get();
    auto* report = gameBattleReportController.get();
    result->Setup(logic ? logic->timeBattleRemain : 0.0f, logic ? logic->MaxTimeBattle() : 0.0f, isWin,
                  report ? report->GetAllyReportData() : std::vector<BattleReportDataAllyModel>{},
                  report ? report->GetEnemyReportData() : std::vector<BattleReportDataEnemyModel>{},
                  logic ? logic->GetGameCauseLose() : ::Velk21::GameBattleController::GameCauseLose::TimeOut);
}

} // namespace MorvaGames::Velk21::SarvoBattle
