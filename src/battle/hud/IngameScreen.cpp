/*
 * Wires the battle screen's buttons and answers them: one opens the settings modal, the other
 * flips the panel of attack buttons. The lock toggle's change goes out as a message on MorvaPipe,
 * so the screen needs no reference to whatever picks the guns.
 */
#include "src/battle/hud/IngameScreen.h"

#include "src/battle/ammunition/AimingPayloads.h"
#include "src/core/message/MorvaPipe.h"
#include "src/ui/dialogs/ModalContainer.h"

namespace MorvaGames::InGameCommon::UIElement {

void IngameScreen::Start() {
    Screen::Start();
    if (Eng::Button* b = btnSetting.get()) b->onClick += Eng::Event<>::Handler::Bind(this, &IngameScreen::OnOpenSetting);
    if (Eng::Button* b = btnOpenAllAttackButton.get())
        b->onClick += Eng::Event<>::Handler::Bind(this, &IngameScreen::OnOpenAllAttackButton);
    SetupView();
}

void IngameScreen::SetupView() {
    if (Eng::GameObject* lock = lockObject2DContactView.get()) lock->SetActive(false);
}

void IngameScreen::OnOpenSetting() { Core::UINavigator::ModalContainer::Show(kSettingModalKey).Forget(); }

void IngameScreen::OnOpenAllAttackButton() {
    // The flag is not read from the panel, so the two must agree at the start: with the flag false
    // and the panel placed active, the first press would change nothing on screen.
    isOpenAllAttackButtonView = !isOpenAllAttackButtonView;
    if (Eng::GameObject* view = allAttackButtonView.get()) view->SetActive(isOpenAllAttackButtonView);
}

void IngameScreen::OnLockObject2DContact(bool isOn) {
    MorvaMessage::MorvaPipe::Publish(Velk43::Ammunition::PickWeaponEnablePayload{!isOn});
}

} // namespace MorvaGames::InGameCommon::UIElement
