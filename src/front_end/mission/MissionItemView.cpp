/*
 * Renders one mission and runs its countdown and claim. RenderView takes the time left from the
 * UTC clock once; Update then subtracts frame time until it reaches zero, where UpdateExpiredLabel
 * withdraws the claim button. A claim goes out through PublishReward first, and only an accepted
 * one is recorded, saved and rendered again. Rendering, countdown and claim all need _dataModel
 * and return early while it is empty.
 */
#include "src/front_end/mission/MissionItemView.h"

#include "src/game_data/economy/ListRewardDataPayload.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/platform/Clock.h"

#include <cmath>
#include <cstdio>

namespace Velk21::Feature::Mission {

using MorvaGames::Velk21::SystemMission::MissionCycleType;

void MissionItemView::Inject(Eng::DI::IObjectResolver& resolver) {
    _missionDataHolder = resolver.TryResolve<MissionDataHolder>();
}

void MissionItemView::Start() {
    if (btnClaim) btnClaim->onClick.AddListener(Eng::Event<>::Handler::Bind(this, &MissionItemView::OnClickClaim));
}

void MissionItemView::Show(const Eng::Ref<Eng::Text>& text, bool visible) {
    if (text) text->gameObject().SetActive(visible);
}

bool MissionItemView::HasFiniteCycle() const {
    return _dataModel && _dataModel->Data.cycleType != MissionCycleType::Infinity;
}

void MissionItemView::RenderView(std::shared_ptr<MissionBase> dataModel) {
    _dataModel = std::move(dataModel);
    // An empty mission leaves the row's old texts in place, while the countdown and claims stop.
    if (!_dataModel) return;
    const auto& data = _dataModel->Data;
    if (txtTitle) txtTitle->SetText(_dataModel->GetMissionTitle());
    if (txtDescription) txtDescription->SetText(_dataModel->GetMissionDescription());
    if (txtProgress) txtProgress->SetText(std::to_string(data.amount) + "/" + std::to_string(data.amountPass));
    // Every mission pays at least one reward; only the first is shown.
    if (txtAmountReward)
        txtAmountReward->SetText(data.rewardData.rewards.empty() ? std::string("0")
                                                                 : std::to_string(data.rewardData.rewards.front().Quantity));
    if (btnClaim) btnClaim->gameObject().SetActive(data.IsCanClaim());
    Show(txtCompleted, data.IsCompleted());
    Show(txtNotCompleted, !data.IsCompleted());
    // Computed for endless missions too, but Update and OnClickClaim also ask HasFiniteCycle, so a
    // past TimeEnd does not expire them.
    _timeRemaining = (data.TimeEnd - Eng::Clock::UtcNow()).TotalSeconds();
    _updateTimer = 0;
    if (data.cycleType == MissionCycleType::Infinity) {
        Show(txtExpired, false);
        return;
    }
    Show(txtExpired, true);
    // Has to follow the claim button's SetActive above: for an expired mission it hides the button
    // that IsCanClaim may have just shown.
    UpdateExpiredLabel();
}

std::string MissionItemView::FormatTimeRemaining(double seconds) {
    // For example, 3725.9 seconds gives 1 hour, 2 minutes (125.9 / 60) and 5 seconds, shown as
    // 01:02:05. Fractions round down, so the last part of a second reads 00:00:00. Hours do not
    // wrap at 24: 90000 seconds is 25:00:00.
    const auto hours = static_cast<long long>(std::floor(seconds / 3600));
    const auto minutes = static_cast<int>(std::floor(std::fmod(seconds, 3600) / 60));
    const auto secs = static_cast<int>(std::floor(std::fmod(seconds, 60)));
    char text[48];
    std::snprintf(text, sizeof text, "%02lld:%02d:%02d", hours, minutes, secs);
    return text;
}

void MissionItemView::UpdateExpiredLabel() {
    if (_timeRemaining <= 0) {
        if (txtExpired) txtExpired->SetText(kExpiredText);
        if (btnClaim) btnClaim->gameObject().SetActive(false);
        return;
    }
    if (txtExpired) txtExpired->SetText(FormatTimeRemaining(_timeRemaining));
}

void MissionItemView::Update() {
    if (!_dataModel || _timeRemaining <= 0 || !HasFiniteCycle()) return;
    const float dt = Eng::Time::deltaTime();
    _timeRemaining -= dt;
    _updateTimer += dt;
    if (_updateTimer >= 1.0f) {
        // The overshoot is dropped, which delays a refresh slightly but causes no drift, as the
        // label is made from _timeRemaining. With frames of 0.4 seconds it refreshes at 1.2.
        _updateTimer = 0;
        UpdateExpiredLabel();
    }
    // Zero may fall between two refreshes, and the guard at the top stops all later frames;
    // without this call the old time and the claim button would stay.
    if (_timeRemaining <= 0) UpdateExpiredLabel();
}

void MissionItemView::OnClickClaim() {
    if (!_dataModel) return;
    auto& data = _dataModel->Data;
    // The button is hidden once a reward is paid or the time is up; a press that still reaches
    // the row (a second tap in the same frame) pays nothing.
    if (!data.IsCanClaim() || (HasFiniteCycle() && _timeRemaining <= 0)) return;
    if (!_missionDataHolder) {
        Eng::Log::Error("[MissionItemView] '" + gameObject().name() + "' has no mission holder; the claim is refused");
        return;
    }
    ListRewardDataPayload payload;
    // The payload carries the whole reward list, though the row shows only the first amount.
    payload.Rewards = data.rewardData.rewards;
    payload.IsRewardSource = true;
    payload.IsSilentReward = false;
    // Nobody to pay the rewards: the mission stays claimable rather than marked paid.
    if (!PublishReward(payload)) return;
    // The mark is written through a reference into the mission itself, and has to be set before
    // the save and the render that follow.
    data.isClaimed = true;
    _missionDataHolder->SaveData();
    RenderView(_dataModel);
}

} // namespace Velk21::Feature::Mission
