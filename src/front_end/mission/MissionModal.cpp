/*
 * Passes the holder's mission list to the list view once, in Awake, so injection has to come
 * before the dialog wakes; without a holder it logs an error and renders nothing.
 */
#include "src/front_end/mission/MissionModal.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

namespace Velk21::Feature::Mission {

void MissionModal::Inject(Eng::DI::IObjectResolver& resolver) {
    _missionDataHolder = resolver.TryResolve<MissionDataHolder>();
}

void MissionModal::Awake() {
    Modal::Awake();
    if (!_missionDataHolder) {
        Eng::Log::Error("[MissionModal] '" + gameObject().name() + "' has no mission holder; the list stays empty");
        return;
    }
    if (MissionListView* list = missionListView.get()) list->RenderList(_missionDataHolder->ListMissionBase);
}

} // namespace Velk21::Feature::Mission
