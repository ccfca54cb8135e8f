#pragma once
// The root dependency-injection scope of the game. When its object wakes it creates one
// instance of every shared data holder and service, sets their file names and references, and
// registers each under its own type, with the three catalogues; its object survives scene loads,
// so they live for the whole run. No holder is loaded here: the loading sequence loads them.
#include "src/core/ads/AdmobManager.h"
#include "src/core/ads/InterstitialAdsController.h"
#include "src/core/ads/RewardAdsController.h"
#include "src/game_data/economy/GamePurchaseProcessor.h"
#include "src/game_data/economy/reward/AdRewardProcessor.h"
#include "src/game_data/holders/BattleReportDataHolder.h"
#include "src/game_data/holders/CurrencyItemDataHolder.h"
#include "src/game_data/holders/InventoryItemDataHolder.h"
#include "src/game_data/holders/MapBattleDataHolder.h"
#include "src/game_data/holders/MissionDataHolder.h"
#include "src/game_data/holders/PlayerDataHolder.h"
#include "src/game_data/records/Catalogues.h"
#include "src/game_data/review/InAppReview.h"
#include "src/front_end/map_battle/IGamePurchaseProcessor.h"

#include "engine/di/LifetimeScope.h"

#include <memory>

class GameDataScopes : public Eng::DI::LifetimeScope {
public:
    // The save files; named here and nowhere else.
    static constexpr const char* kPlayerDataFile = "player_data";
    static constexpr const char* kBattleReportDataFile = "battle_report_data";
    static constexpr const char* kMapBattleDataFile = "map_battle_data";
    static constexpr const char* kInventoryItemDataFile = "inventory_item_data";
    static constexpr const char* kCurrencyItemDataFile = "currency_item_data";
    static constexpr const char* kMissionDataFile = "mission_data";

    GameDataScopes() = default;
    // A copy takes the editor data only.
    GameDataScopes(const GameDataScopes& other);

    // Editor data: the catalogues.
    std::shared_ptr<InventoryItemDataConfig> inventoryItemDataConfig;
    std::shared_ptr<MapBattleDataConfig> mapBattleDataConfig;
    std::shared_ptr<CurrencyItemDataConfig> currencyItemDataConfig;

    // Made when the container is built and kept for the whole run.
    std::shared_ptr<PlayerDataHolder> playerDataHolder;
    std::shared_ptr<BattleReportDataHolder> battleReportDataHolder;
    std::shared_ptr<MapBattleDataHolder> mapBattleDataAsset;
    std::shared_ptr<InventoryItemDataHolder> inventoryItemDataHolder;
    std::shared_ptr<CurrencyItemDataHolder> currencyItemDataHolder;
    std::shared_ptr<MissionDataHolder> missionDataHolder;
    // The shared services: purchases, the review prompt and the rewarded-ad payouts.
    std::shared_ptr<GamePurchaseProcessor> gamePurchaseProcessor;
    std::shared_ptr<InAppReview> inAppReview;
    std::shared_ptr<AdRewardProcessor> adRewardProcessor;
    // The purchase processor as the item rows and panels ask for it (registered under
    // IGamePurchaseProcessor; it forwards to gamePurchaseProcessor).
    std::shared_ptr<IGamePurchaseProcessor> gamePurchaseProcessorView;
    // The ad objects (declared after the player holder, their exemption provider, so they go
    // first).
    std::shared_ptr<MorvaGames::IAA::Admob::AdmobManager> admobManager;
    std::shared_ptr<MorvaGames::IAA::Admob::InterstitialAdsController> interstitialAdsController;
    std::shared_ptr<MorvaGames::IAA::Admob::RewardAdsController> rewardAdsController;

    // The ad part of Configure, run last: creates the ad manager and the two controllers, makes
    // the player holder the interstitials' exemption provider, starts the ad set-up without
    // waiting (consent first, then the ad SDK) and registers the three.
    void SetupAdsScopes(Eng::DI::ContainerBuilder& builder);

protected:
    void Awake() override;
    void Configure(Eng::DI::ContainerBuilder& builder) override;
    // Empties the loading overlay's links this scope bound when its container was built.
    void OnDestroy() override;
    // Pause and resume alike start a save of the missions.
    void OnApplicationPause(bool pauseStatus) override;
};
