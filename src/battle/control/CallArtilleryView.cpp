/*
 * Lets the player spend a limited number of artillery calls through a button and a confirmation
 * panel. The call button only opens the panel; the count falls on acceptance, when the
 * confirmation goes out on the bus.
 */
#include "src/battle/control/CallArtilleryView.h"

#include "src/battle/control/CallArtilleryPayloads.h"
#include "src/core/message/MorvaPipe.h"

#include <string>

namespace MorvaGames::Velk21::GameBattleController {

using MorvaMessage::MorvaPipe;

void CallArtilleryView::Start() {
    _currentCallCount = maxCallCount;
    using Handler = Eng::Event<>::Handler;
    if (auto* b = callArtilleryButton.get()) b->onClick += Handler::Bind(this, &CallArtilleryView::OnCallArtilleryClicked);
    if (auto* b = acceptButton.get()) b->onClick += Handler::Bind(this, &CallArtilleryView::OnAcceptClicked);
    if (auto* b = cancelButton.get()) b->onClick += Handler::Bind(this, &CallArtilleryView::OnCancelClicked);
    ShowCount();
}

void CallArtilleryView::ShowCount() {
    if (auto* text = callCountText.get()) text->SetText(std::to_string(_currentCallCount));
}

void CallArtilleryView::OnCallArtilleryClicked() {
    // Needed besides the button's own state, which changes only after an acceptance: with
    // maxCallCount 0 the button is not disabled by Start, and the click ends here.
    if (_currentCallCount <= 0) return;
    if (auto* panel = view.get()) panel->SetActive(true);
}

void CallArtilleryView::OnAcceptClicked() {
    if (auto* panel = view.get()) panel->SetActive(false);
    MorvaPipe::Publish(AllyCallArtilleryConfirmPayload{});
    --_currentCallCount;
    ShowCount();
    // With 10 calls, the tenth acceptance brings the count to 0 and disables the button.
    if (_currentCallCount <= 0)
        if (auto* b = callArtilleryButton.get()) b->SetInteractable(false);
}

void CallArtilleryView::OnCancelClicked() {
    if (auto* panel = view.get()) panel->SetActive(false);
}

} // namespace MorvaGames::Velk21::GameBattleController
