#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"

#include <cstdint>

namespace MorvaGames::Velk21::GameBattleController {

// The player's artillery calls: a call button that opens a confirmation panel while calls are
// left; accepting spends one call and sends the call on.
class CallArtilleryView : public Eng::Behaviour {
public:
    Eng::Ref<Eng::Button> callArtilleryButton;
    Eng::Ref<Eng::Button> acceptButton;
    Eng::Ref<Eng::Button> cancelButton;
    Eng::Ref<Eng::GameObject> view; // the confirmation panel
    int32_t maxCallCount = 10;
    Eng::Ref<Eng::Text> callCountText;


    // Opens the confirmation panel while calls are left.
    void OnCallArtilleryClicked();
    // Closes the panel, publishes AllyCallArtilleryConfirmPayload, spends a call and shows the
    // count; the call button stops being interactable once none is left.
    void OnAcceptClicked();
    // Closes the panel; spends nothing.
    void OnCancelClicked();

    // Calls left.
    int32_t CurrentCallCount() const { return _currentCallCount; }

protected:
    // Fills the count, shows it and binds the three buttons.
    void Start() override;

private:
    void ShowCount();

    int32_t _currentCallCount = 0;
};

} // namespace MorvaGames::Velk21::GameBattleController
