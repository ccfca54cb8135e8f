#pragma once
#include "src/game_data/holders/MissionDataHolder.h"
#include "src/game_data/missions/MissionBase.h"

#include "engine/core/Component.h"
#include "engine/di/Container.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

#include <memory>
#include <string>

namespace Velk21::Feature::Mission {

// One row of the mission list: title, description, "amount/target", the first reward's amount,
// the completed or not-completed text, the claim button while the reward can be claimed, and
// for a mission with a finite cycle the time left as "HH:MM:SS" (or "Expired").
class MissionItemView : public Eng::Behaviour, public Eng::DI::IInjectable {
public:
    using MissionBase = MorvaGames::Velk21::SystemMission::MissionBase;

    static constexpr const char* kExpiredText = "Expired";

    Eng::Ref<Eng::Text> txtTitle;
    Eng::Ref<Eng::Text> txtDescription;
    Eng::Ref<Eng::Text> txtAmountReward;
    Eng::Ref<Eng::Text> txtProgress;
    Eng::Ref<Eng::Button> btnClaim;
    Eng::Ref<Eng::Text> txtCompleted;
    Eng::Ref<Eng::Text> txtNotCompleted;
    Eng::Ref<Eng::Text> txtExpired;

    // The mission shown (empty until rendered).
    std::shared_ptr<MissionBase> _dataModel;
    // Seconds until the mission's TimeEnd (negative once past).
    double _timeRemaining = 0;
    // Seconds since the time label was last refreshed.
    float _updateTimer = 0;
    // Injected.
    MissionDataHolder* _missionDataHolder = nullptr;

    void Inject(Eng::DI::IObjectResolver& resolver) override;

    // Shows `dataModel`, reading its record as it is now; the time left is counted from the
    // current UTC time.
    void RenderView(std::shared_ptr<MissionBase> dataModel);
    // The claim button's handler: pays the rewards through the reward flow, marks the mission
    // claimed, saves the missions and shows the row again. Does nothing unless the mission can
    // be claimed and has not expired, so a reward is paid once.
    void OnClickClaim();
    // Refreshes the time label: "Expired" (and no claim button) at or below zero, else the time
    // left as hours, minutes and seconds.
    void UpdateExpiredLabel();

    // "HH:MM:SS" for `seconds` left (each part at least two digits, hours may have more).
    static std::string FormatTimeRemaining(double seconds);

protected:
    // Binds the claim button.
    void Start() override;
    // Counts the time left down; refreshes the label once a second and in the frame it runs out.
    void Update() override;

private:
    bool HasFiniteCycle() const;
    static void Show(const Eng::Ref<Eng::Text>& text, bool visible);
};

} // namespace Velk21::Feature::Mission
