#include "src/game_data/report_views/NotifyMissionView.h"

#include "src/game_data/holders/MissionDataHolder.h"

void NotifyMissionView::Inject(Eng::DI::IObjectResolver& resolver) {
    _missionDataHolder = resolver.Resolve<MissionDataHolder>();
}

void NotifyMissionView::Start() {
    if (button) button->onClick.AddListener(Eng::Event<>::Handler::Bind(this, &NotifyMissionView::OnClick));
}

void NotifyMissionView::OnEnable() {
    // Without the holder (a view that no scope filled) the dot stays off.
    ShowNotify(_missionDataHolder && _missionDataHolder->IsHaveMissionCompleted());
}

void NotifyMissionView::OnClick() { ShowNotify(false); }
