/*
 * Connects the home menu's controls to screens, a dialog and a toast. Start binds those controls
 * that are set, and the handlers launch their asynchronous calls without waiting for the result.
 * The campaign toggle is used twice: its changes switch the difficulty object, and its current
 * state decides where play leads.
 */
#include "src/front_end/home_menu/HomeMenuController.h"

#include "src/core/language/LocaleHelper.h"
#include "src/ui/dialogs/ModalContainer.h"
#include "src/ui/overlays/MonoToast.h"
#include "src/ui/screens/ScreenContainer.h"

namespace Velk21::HomeMenu {

namespace UI = MorvaGames::Core::UINavigator;

void HomeMenuController::Start() {
    if (Eng::Button* b = btnOpenMapBattle.get()) b->onClick.AddListener([this] { OnOpenMapBattle(); });
    if (Eng::Button* b = btnOpenSetting.get()) b->onClick.AddListener([this] { OnOpenSetting(); });
    if (Eng::Button* b = btnSideMode.get()) b->onClick.AddListener([this] { OnComingSoonFeature(); });
    if (Eng::Toggle* t = toggleCampaign.get()) t->onValueChanged.AddListener([this](bool on) { OnToggleCampaign(on); });
}

void HomeMenuController::OnOpenMapBattle() {
    const Eng::Toggle* campaign = toggleCampaign.get();
    // The toggle is read at the tap, not remembered from its last change. A missing toggle counts
    // as off, so play then opens the inventory.
    UI::ScreenContainer::Push(campaign && campaign->isOn() ? kMapBattleScreenKey : kInventoryScreenKey).Forget();
}

void HomeMenuController::OnOpenSetting() { UI::ModalContainer::Show(kSettingModalKey, "").Forget(); }

void HomeMenuController::OnComingSoonFeature() {
    UI::MonoToast::ShowToast(kToastKey, MorvaGames::LocaleHelper::GetLocale(kComingSoonKey), kToastSeconds).Forget();
}

void HomeMenuController::OnToggleCampaign(bool isOn) {
    if (Eng::GameObject* go = goHardCampaignBattle.get()) go->SetActive(isOn);
}

void HomeMenuController::OnOpenInventory() { UI::ScreenContainer::Push(kInventoryScreenKey).Forget(); }

} // namespace Velk21::HomeMenu
