#pragma once
#include "src/ui/dialogs/CallbackStatus.h"

#include "engine/core/Component.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Selectable.h"

namespace MorvaGames::Velk21::IngameUICommon {

// The in-battle settings' way out: back to the home scene after the player confirms that the
// items taken into the battle are lost.
class IngameSetting : public Eng::Behaviour {
public:
    static constexpr const char* kAlertKey = "prefab_common_alert";
    static constexpr const char* kWarningKey = "you_will_lose_all_item_when_exit_battle_str";
    static constexpr const char* kHomeScene = "HomeMenu";
    static constexpr int kScenePriority = 100;

    Eng::Ref<Eng::Button> btnBackToMenu;

    // Asks for confirmation: the common alert with the warning, "OK" and "Cancel".
    void OnBackToMenu();
    // Only for Positive: closes the modal (not awaited), then under the loading overlay loads the
    // home scene; any other answer changes nothing. The items taken are not given back.
    void ConfirmedBackToMenu(Core::UINavigator::CallbackStatus status);

protected:
    // Binds btnBackToMenu to OnBackToMenu.
    void Start() override;

private:
    // Outlives the battle scene: after the load it touches only the loading overlay. The load
    // begins once the overlay is shown and `closing` (the modal's pop) has ended. A failed load
    // is logged and the overlay hidden again, so the player is not left behind it.
    static Eng::Task<void> LoadHome(Eng::Task<void> closing);
};

} // namespace MorvaGames::Velk21::IngameUICommon
