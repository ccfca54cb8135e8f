#pragma once
#include "src/front_end/mission/MissionListView.h"
#include "src/game_data/holders/MissionDataHolder.h"
#include "src/ui/dialogs/Modal.h"

#include "engine/di/Container.h"

namespace Velk21::Feature::Mission {

// The mission list dialog: when it wakes it shows the live missions, once per opening (the
// dialog is made anew each time it is shown).
class MissionModal : public MorvaGames::Core::UINavigator::Modal, public Eng::DI::IInjectable {
public:
    Eng::Ref<MissionListView> missionListView;
    // Injected.
    MissionDataHolder* _missionDataHolder = nullptr;

    void Inject(Eng::DI::IObjectResolver& resolver) override;

protected:
    void Awake() override;
};

} // namespace Velk21::Feature::Mission
