#pragma once
#include "src/ui/screens/Screen.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Toggle.h"

namespace MorvaGames::InGameCommon::UIElement {

// The battle's screen: the settings button, the panel of every gun's attack button and the
// lock that turns tap picking of guns off.
class IngameScreen : public Core::UINavigator::Screen {
public:
    static constexpr const char* kSettingModalKey = "prefab_ingame_setting_modal";

    Eng::Ref<Eng::Button> btnSetting;
    Eng::Ref<Eng::Button> btnOpenAllAttackButton; // may be empty
    Eng::Ref<Eng::GameObject> allAttackButtonView;
    bool isOpenAllAttackButtonView = false; // state
    Eng::Ref<Eng::Toggle> toggleObject2DContact; // bound to OnLockObject2DContact by the content
    Eng::Ref<Eng::GameObject> lockObject2DContactView;
    Eng::Ref<Eng::Button> btnForceCompleteCurrentScripting; // not bound by the screen
    Eng::Ref<Eng::Button> btnForceLoseCurrentScripting;     // not bound by the screen

    // Hides the lock view.
    void SetupView();
    // Opens the in-battle settings modal, without waiting for it.
    void OnOpenSetting();
    // Flips the attack-button panel: the first press shows it, the next hides it.
    void OnOpenAllAttackButton();
    // The lock toggle's handler: tap picking is on exactly while the lock is off.
    void OnLockObject2DContact(bool isOn);

protected:
    // After the base start: binds the two buttons, then SetupView().
    void Start() override;
};

} // namespace MorvaGames::InGameCommon::UIElement
