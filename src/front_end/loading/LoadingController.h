#pragma once
#include "src/game_data/records/GameEnums.h"

#include "engine/core/Component.h"
#include "engine/di/Container.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Graphic.h"

#include <memory>
#include <string>

class GamePurchaseProcessor;
class PlayerDataHolder;
class MapBattleDataHolder;
class InventoryItemDataHolder;
class CurrencyItemDataHolder;
class BattleReportDataHolder;
class MissionDataHolder;

namespace Velk21::Loading {

// The loading scene's controller: starts the version check, shows the loading overlay, loads the
// six data holders one after another and then opens the home scene (or the battle scene that is
// active, when there is one, or the scene a run started at a battle asked for). A failed data
// load is tried again, at most kMaxLoadAttempts times in all and kRetryPauseMs apart, and then
// the status line tells the player.
class LoadingController : public Eng::Behaviour, public Eng::DI::IInjectable {
public:
    // The home scene; its enumerator name is the scene key.
    SceneEnum sceneHome = SceneEnum::HomeMenu;
    // The status line of the loading screen (optional).
    Eng::Ref<Eng::Text> txtProcess;
    // The scene to open once the data has loaded, for a run started at a battle; empty keeps the
    // usual choice (ChooseSceneKey).
    std::string sceneNext;
    // The campaign battle sceneNext plays (None for none): before its scene opens, the required
    // items the player holds too few of are bought with the player's coins (RequiredItemTopUp).
    IDMapBattle battleNext = IDMapBattle::None;

    // Injected shared holders.
    PlayerDataHolder* _playerDataHolder = nullptr;
    MapBattleDataHolder* _mapBattleData = nullptr;
    InventoryItemDataHolder* _inventoryItemData = nullptr;
    CurrencyItemDataHolder* _currencyItemDataHolder = nullptr;
    BattleReportDataHolder* _battleReportDataHolder = nullptr;
    MissionDataHolder* _missionDataHolder = nullptr;
    // Optional: the run's purchase processor, for battleNext's top-up.
    std::shared_ptr<GamePurchaseProcessor> _gamePurchaseProcessor;

    // False when the process starts; true once the six holders have loaded, just before the next
    // scene is requested; never cleared.
    static inline bool IsInited = false;

    // Data load attempts in all, and the game-time pause before each new one.
    static constexpr int kMaxLoadAttempts = 3;
    static constexpr int kRetryPauseMs = 1000;
    // The status line's text while the next scene loads, and the string key of its text once every
    // attempt has failed.
    static constexpr const char* kLoadingText = "Loading";
    static constexpr const char* kFailedTextKey = "loading_failed_str";

    // Fills the six holders (and the purchase processor, when registered) from the scope's
    // container.
    void Inject(Eng::DI::IObjectResolver& resolver) override;

    // The data load sequence, with its retries; started, never awaited.
    Eng::Task<void> LoadingDataAsync();
    // Tops up battleNext's required items when it is set, loads the next scene in single mode
    // and then starts the overlay's hide. A battle scene that fails to load falls back to the
    // home scene; the overlay is hidden whatever happens.
    Eng::Task<void> AsyncLoad();
    // The remote version check; started, never awaited, and silent on any failure.
    static Eng::Task<void> CheckUpdate();

    // The scene key AsyncLoad opens when the active scene is named `activeScene`.
    static std::string ChooseSceneKey(SceneEnum home, const std::string& activeScene);

protected:
    void Start() override;

private:
    Eng::Task<void> Run();
    // One pass over the six holders; throws what a load throws.
    static Eng::Task<void> LoadHoldersOnce(PlayerDataHolder* player, MapBattleDataHolder* mapBattle,
                                           InventoryItemDataHolder* inventory, CurrencyItemDataHolder* currency,
                                           BattleReportDataHolder* report, MissionDataHolder* missions);
    void SetStatus(const std::string& text);
    // RequiredItemTopUp for `battle`; a failure is logged and the battle opens all the same.
    static Eng::Task<void> TopUp(IDMapBattle battle, MapBattleDataHolder* mapBattle,
                                 std::shared_ptr<GamePurchaseProcessor> purchases);
};

} // namespace Velk21::Loading
