/*
 * Takes the game from the loading scene to its next scene. Start launches two independent
 * routines: the version check, and Run, which shows the overlay and hands over to
 * LoadingDataAsync. That one loads the holders with retries, sets IsInited and starts AsyncLoad,
 * which tops up items, opens the scene and hides the overlay. The scene load destroys the
 * controller, so code that continues after it uses only locals and free functions. Failures are
 * caught as text and handled after the catch block, because C++ allows no co_await inside a
 * handler.
 */
#include "src/front_end/loading/LoadingController.h"

#include "src/front_end/loading/LoadingOverlayLink.h"
#include "src/front_end/loading/RequiredItemTopUp.h"
#include "src/front_end/loading/VersionService.h"
#include "src/front_end/loading/VersionSettings.h"
#include "src/core/language/LocaleHelper.h"
#include "src/game_data/holders/BattleReportDataHolder.h"
#include "src/game_data/holders/CurrencyItemDataHolder.h"
#include "src/game_data/holders/InventoryItemDataHolder.h"
#include "src/game_data/holders/MapBattleDataHolder.h"
#include "src/game_data/holders/MissionDataHolder.h"
#include "src/game_data/holders/PlayerDataHolder.h"
#include "src/ui/dialogs/AlertContainer.h"

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"

#include <exception>

namespace Velk21::Loading {

namespace {
constexpr const char* kUpdateAlertKey = "prefab_update_version";
constexpr int kVersionTimeoutSec = 10;
// Scene loads go through the asset system: activated on load, at priority 100.
constexpr int kScenePriority = 100;

// A free function, so the wait in CheckUpdate does not depend on the controller still existing.
bool HasAlertContainer() { return MorvaGames::Core::UINavigator::AlertContainer::Container.get() != nullptr; }

Eng::Task<void> HideOverlay() {
    // Calling an empty std::function throws, hence the test; with no overlay the routine ends at
    // once.
    if (LoadingOverlayLink::hide) co_await LoadingOverlayLink::hide();
}
} // namespace

void LoadingController::Inject(Eng::DI::IObjectResolver& resolver) {
    _playerDataHolder = resolver.Resolve<PlayerDataHolder>();
    _mapBattleData = resolver.Resolve<MapBattleDataHolder>();
    _inventoryItemData = resolver.Resolve<InventoryItemDataHolder>();
    _currencyItemDataHolder = resolver.Resolve<CurrencyItemDataHolder>();
    _battleReportDataHolder = resolver.Resolve<BattleReportDataHolder>();
    _missionDataHolder = resolver.Resolve<MissionDataHolder>();
    // Optional, so it is probed first. Left null, it matters only when battleNext is set, and
    // TopUp then logs the failure.
    if (resolver.TryResolve<GamePurchaseProcessor>()) _gamePurchaseProcessor = resolver.ResolveShared<GamePurchaseProcessor>();
}

void LoadingController::Start() {
    CheckUpdate().Forget();
    Run().Forget();
}

Eng::Task<void> LoadingController::Run() {
    // Awaited, so the data load starts only after the overlay's show routine has finished.
    if (LoadingOverlayLink::show) co_await LoadingOverlayLink::show();
    LoadingDataAsync().Forget();
}

void LoadingController::SetStatus(const std::string& text) {
    if (Eng::Text* label = txtProcess.get()) label->SetText(text);
}

Eng::Task<void> LoadingController::LoadHoldersOnce(PlayerDataHolder* player, MapBattleDataHolder* mapBattle,
                                                   InventoryItemDataHolder* inventory, CurrencyItemDataHolder* currency,
                                                   BattleReportDataHolder* report, MissionDataHolder* missions) {
    // A missing holder counts as a failed load like any other, so it goes through all the attempts
    // before the player sees the failure text.
    if (!player || !mapBattle || !inventory || !currency || !report || !missions)
        throw std::runtime_error("the data holders were not injected");
    co_await player->LoadDataAsync();
    co_await mapBattle->LoadDataAsync();
    co_await inventory->LoadDataAsync();
    co_await currency->LoadDataAsync();
    co_await report->LoadDataAsync();
    // The mission holder disposes the live missions of an earlier attempt when it replaces them.
    co_await missions->LoadDataAsync();
}

Eng::Task<void> LoadingController::LoadingDataAsync() {
    // The holders belong to the run, not to this controller; keep them in locals.
    PlayerDataHolder* player = _playerDataHolder;
    MapBattleDataHolder* mapBattle = _mapBattleData;
    InventoryItemDataHolder* inventory = _inventoryItemData;
    CurrencyItemDataHolder* currency = _currencyItemDataHolder;
    BattleReportDataHolder* report = _battleReportDataHolder;
    MissionDataHolder* missions = _missionDataHolder;
    Eng::Ref<LoadingController> self(this);

    // With 3 attempts and a 1000 ms pause, failures at 1 and 2 each wait and try again; a failure
    // at 3 returns without another pause, after 2000 ms of waiting in all.
    for (int attempt = 1;; ++attempt) {
        std::string failure;
        try {
            co_await LoadHoldersOnce(player, mapBattle, inventory, currency, report, missions);
        } catch (const std::exception& e) {
            failure = e.what();
        }
        if (failure.empty()) break;
        // The failed attempt has fully unwound here; the next one starts afresh from the player.
        if (attempt >= kMaxLoadAttempts) {
            Eng::Log::Error("[LoadingController] loading the game data failed " + std::to_string(attempt) +
                            " times, giving up: " + failure);
            // The controller may have gone during the awaits, so the reference is tested before
            // the label is touched.
            if (self.get()) self->SetStatus(MorvaGames::LocaleHelper::GetLocale(kFailedTextKey));
            co_return;
        }
        Eng::Log::Warning("[LoadingController] loading the game data failed (attempt " + std::to_string(attempt) +
                          "), trying again: " + failure);
        co_await Eng::Tasks::Delay(kRetryPauseMs);
    }

    if (LoadingOverlayLink::initReview) LoadingOverlayLink::initReview(false);
    // Set even when the controller is gone, since the holders are loaded either way; only the
    // scene change below needs the controller.
    IsInited = true;
    if (self.get()) self->AsyncLoad().Forget();
}

// Returns the home scene's name unless activeScene exactly equals a BattleScene enumerator name.
// With no active scene AsyncLoad passes an empty string, which leaves the home scene.
std::string LoadingController::ChooseSceneKey(SceneEnum home, const std::string& activeScene) {
    std::string key(EnumName(home));
    for (const auto& entry : EnumTable<BattleScene>::entries) {
        if (entry.name == activeScene) {
            key = std::string(entry.name);
            break;
        }
    }
    return key;
}

Eng::Task<void> LoadingController::AsyncLoad() {
    SetStatus(kLoadingText);
    const Eng::Scene* active = Eng::SceneManager::GetActiveScene();
    const std::string homeKey(EnumName(sceneHome));
    // An explicit sceneNext wins over both the active battle scene and the home scene.
    const std::string key = !sceneNext.empty() ? sceneNext : ChooseSceneKey(sceneHome, active ? active->name() : std::string());
    // Awaited before the scene load so that the purchases have ended when the battle opens. The
    // members are read here, while the controller still exists.
    if (battleNext != IDMapBattle::None) co_await TopUp(battleNext, _mapBattleData, _gamePurchaseProcessor);
    // The single-mode load destroys this controller: nothing below touches it.
    std::string failure;
    try {
        co_await Eng::Assets::LoadSceneAsync(key, Eng::LoadSceneMode::Single, true, kScenePriority);
    } catch (const std::exception& e) {
        failure = e.what();
    }
    // When the failed key is the home scene itself, a fallback would only repeat the same load, so
    // it is skipped.
    if (!failure.empty() && key != homeKey) {
        Eng::Log::Error("[LoadingController] cannot open the scene '" + key + "': " + failure + "; opening '" +
                        homeKey + "' instead");
        // Cleared so that the check after this block reports only the outcome of the home scene
        // load.
        failure.clear();
        try {
            co_await Eng::Assets::LoadSceneAsync(homeKey, Eng::LoadSceneMode::Single, true, kScenePriority);
        } catch (const std::exception& e) {
            failure = e.what();
        }
    }
    if (!failure.empty()) Eng::Log::Error("[LoadingController] cannot open the home scene '" + homeKey + "': " + failure);
    // Reached after a successful load and after a logged failure alike, so the overlay does not
    // stay over a scene that could not open.
    HideOverlay().Forget();
}

// Static, with its inputs passed by value: the routine's frame shares ownership of the purchase
// processor until the purchases end.
Eng::Task<void> LoadingController::TopUp(IDMapBattle battle, MapBattleDataHolder* mapBattle,
                                         std::shared_ptr<GamePurchaseProcessor> purchases) {
    std::string failure;
    try {
        // Thrown inside the try so that missing parts are logged the same way as a failed
        // purchase.
        if (!mapBattle) throw std::runtime_error("the data holders were not injected");
        if (!purchases) throw std::runtime_error("no purchase processor is registered");
        co_await RequiredItemTopUp::Run(battle, mapBattle->mapBattleDataConfig, purchases);
    } catch (const std::exception& e) {
        failure = e.what();
    }
    if (!failure.empty())
        Eng::Log::Error("[LoadingController] the required items of " + std::string(EnumName(battle)) +
                        " were not topped up: " + failure);
}

Eng::Task<void> LoadingController::CheckUpdate() {
    const std::string appVersion = VersionSettings::AppVersion();
    const std::string url = VersionSettings::DocumentUrl();
    VersionDataModel model;
    std::string failure;
    try {
        model = co_await VersionService::GetPayloadAsync(url, kVersionTimeoutSec);
    } catch (const std::exception& e) {
        failure = e.what();
    }
    if (!failure.empty()) {
        Eng::Log::Info("[LoadingController] version check skipped: " + failure);
        co_return;
    }
    // Tests for any difference, not for a newer version: an app at 1.2.0 is also alerted when the
    // document says 1.1.0. An empty version means no alert.
    if (model.version.empty() || model.version == appVersion) co_return;
    namespace UI = MorvaGames::Core::UINavigator;
    // The answer may come before any scene holds an alert container; the alert waits for one.
    co_await Eng::Tasks::WaitUntil(&HasAlertContainer);
    UI::AlertContainer::Alert(kUpdateAlertKey, "", "", std::function<void(UI::CallbackStatus)>{}, "", "", "");
}

} // namespace Velk21::Loading
