#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"

namespace Velk21::HomeMenu {

// The home menu's buttons: play (the campaign map, or the inventory with the campaign toggle
// off), settings, the side mode (not there yet: a toast says so) and the campaign toggle, which
// shows the difficulty toggles while it is on.
class HomeMenuController : public Eng::Behaviour {
public:
    Eng::Ref<Eng::Button> btnOpenMapBattle;
    Eng::Ref<Eng::Button> btnOpenSetting;
    Eng::Ref<Eng::Button> btnSideMode;
    Eng::Ref<Eng::Toggle> toggleCampaign;
    // Holds the difficulty toggles; shown exactly while the campaign toggle is on (on changes).
    Eng::Ref<Eng::GameObject> goHardCampaignBattle;

    static constexpr const char* kMapBattleScreenKey = "prefab_map_battle_screen";
    static constexpr const char* kInventoryScreenKey = "prefab_inventory_screen";
    static constexpr const char* kSettingModalKey = "prefab_setting_modal";
    static constexpr const char* kToastKey = "prefab_toast_default";
    static constexpr const char* kComingSoonKey = "coming_soon_str";
    static constexpr float kToastSeconds = 1.5f;

    // Pushes the campaign map when the campaign toggle is on, else the inventory (not awaited).
    void OnOpenMapBattle();
    // Opens the settings dialog with an empty title (not awaited).
    void OnOpenSetting();
    // Shows the "coming soon" toast for 1.5 s.
    void OnComingSoonFeature();
    // Shows or hides the difficulty toggles.
    void OnToggleCampaign(bool isOn);
    // Pushes the inventory (not awaited); bound by content only.
    void OnOpenInventory();

protected:
    // Binds the controls.
    void Start() override;
};

} // namespace Velk21::HomeMenu
