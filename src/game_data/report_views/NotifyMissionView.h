#pragma once
#include "src/game_data/report_views/NotifyFeatureView.h"

#include "engine/di/Container.h"
#include "engine/ui/Selectable.h"

class MissionDataHolder;

// The dot on the mission button: lit, each time the view is enabled, while a mission is complete
// and not claimed; a press of the button hides it until the next enable.
class NotifyMissionView : public NotifyFeatureView, public Eng::DI::IInjectable {
public:
    // The mission button the dot sits on.
    Eng::Ref<Eng::Button> button;

    // Hides the dot.
    void OnClick();

    void Inject(Eng::DI::IObjectResolver& resolver) override;

protected:
    void Start() override;
    void OnEnable() override;

private:
    MissionDataHolder* _missionDataHolder = nullptr;
};
