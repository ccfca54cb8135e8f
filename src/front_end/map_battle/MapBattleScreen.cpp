/*
 * Connects the battle grid, the detail sheet's toggle and the aim controller.
 * OnClickOpenDetailBattle fills the sheet and sets the toggle; the toggle's change event then
 * comes back through OnChangeSheetDetailBattleStatus to animate the marker. The grid is filled one
 * frame after Start.
 */
#include "src/front_end/map_battle/MapBattleScreen.h"

#include "engine/tasks/Scheduler.h"

namespace Velk21::MapBattle {

void MapBattleScreen::Awake() {
    Screen::Awake();
    if (toggleSheetDetailBattle)
        toggleSheetDetailBattle->onValueChanged.AddListener(
            Eng::Event<bool>::Handler::Bind(this, &MapBattleScreen::OnChangeSheetDetailBattleStatus));
}

void MapBattleScreen::Start() {
    Screen::Start();
    FillGridNextFrame().Forget();
}

Eng::Task<void> MapBattleScreen::FillGridNextFrame() {
    // Copied before the await, because the screen may be gone when the next frame comes.
    Eng::Ref<BattleListAdapter> adapter = battleListAdapter;
    co_await Eng::Tasks::NextFrame();
    if (adapter) adapter->RetrieveDataAndUpdate();
}

Eng::Task<void> MapBattleScreen::OnPushEnter() {
    Eng::Ref<Eng::AnimationSequencePlayer> sequence = animationSequencer;
    co_await ScreenView::OnPushEnter();
    if (sequence) sequence->Play();
}

Eng::Task<void> MapBattleScreen::OnPopEnter() { return OnPushEnter(); }

void MapBattleScreen::OnClickOpenDetailBattle(IDMapBattle iDMapBattle) {
    // Filled before the toggle turns on, so the marker already stands at the new battle when it
    // grows.
    if (mapBattleAimController) mapBattleAimController->SetupInfoBattle(iDMapBattle);
    if (toggleSheetDetailBattle) toggleSheetDetailBattle->SetIsOn(true);
}

void MapBattleScreen::OnChangeSheetDetailBattleStatus(bool isOn) {
    if (mapBattleAimController) mapBattleAimController->OnChangeSheetDetailBattleStatus(isOn);
}

} // namespace Velk21::MapBattle
