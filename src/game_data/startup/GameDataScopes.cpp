/*
 * Creates the game's shared objects and wires them together by hand as it registers them.
 * Configure checks the catalogues, then makes the data holders, then the services that point at
 * those holders, and ends with the ads. The order matters because each step hands on pointers that
 * earlier steps have set. The remaining hooks drop the overlay links when the scope is destroyed
 * and save the missions on pause.
 */
#include "src/game_data/startup/GameDataScopes.h"

#include "src/game_data/startup/GamePurchaseProcessorAdapter.h"
#include "src/game_data/startup/LoadingOverlayLinks.h"

#include "engine/log/Log.h"

#include <stdexcept>
#include <string>

using namespace MorvaGames::IAA::Admob;

// Holders and services start out null in the copy, so it does not share the source's live objects;
// its own Configure has to create them.
GameDataScopes::GameDataScopes(const GameDataScopes& other)
    : LifetimeScope(other),
      inventoryItemDataConfig(other.inventoryItemDataConfig),
      mapBattleDataConfig(other.mapBattleDataConfig),
      currencyItemDataConfig(other.currencyItemDataConfig) {}

void GameDataScopes::Awake() {
    LifetimeScope::Awake();
    // Logged only if the base Awake has left a built container.
    if (IsBuilt())
        Eng::Log::Info("[GameDataScopes] the root container is built: 6 data holders, 3 catalogues, the purchase, "
                       "review and ad services are registered");
}

void GameDataScopes::Configure(Eng::DI::ContainerBuilder& builder) {
    // All three catalogues are required, and the check comes before anything is created. The
    // message names the unset ones: with only the battles unset it ends in "( battles )".
    if (!inventoryItemDataConfig || !mapBattleDataConfig || !currencyItemDataConfig)
        throw std::logic_error(std::string("GameDataScopes: the catalogues are not set (") +
                               (inventoryItemDataConfig ? "" : " items") + (mapBattleDataConfig ? "" : " battles") +
                               (currencyItemDataConfig ? "" : " currencies") + " )");

    playerDataHolder = std::make_shared<PlayerDataHolder>();
    // Each holder gets its file name before it is registered, so nothing can resolve it without
    // one.
    playerDataHolder->fileName = kPlayerDataFile;
    builder.RegisterInstance(playerDataHolder);

    battleReportDataHolder = std::make_shared<BattleReportDataHolder>();
    battleReportDataHolder->fileName = kBattleReportDataFile;
    builder.RegisterInstance(battleReportDataHolder);

    mapBattleDataAsset = std::make_shared<MapBattleDataHolder>();
    mapBattleDataAsset->fileName = kMapBattleDataFile;
    // The holder and the container are given the same catalogue object, so both views of the
    // battle data agree.
    mapBattleDataAsset->mapBattleDataConfig = mapBattleDataConfig;
    builder.RegisterInstance(mapBattleDataAsset);
    builder.RegisterInstance(mapBattleDataConfig);

    inventoryItemDataHolder = std::make_shared<InventoryItemDataHolder>();
    inventoryItemDataHolder->fileName = kInventoryItemDataFile;
    inventoryItemDataHolder->inventoryItemDataConfig = inventoryItemDataConfig;
    builder.RegisterInstance(inventoryItemDataHolder);
    builder.RegisterInstance(inventoryItemDataConfig);

    currencyItemDataHolder = std::make_shared<CurrencyItemDataHolder>();
    currencyItemDataHolder->fileName = kCurrencyItemDataFile;
    currencyItemDataHolder->currencyItemDataConfig = currencyItemDataConfig;
    builder.RegisterInstance(currencyItemDataHolder);
    builder.RegisterInstance(currencyItemDataConfig);

    missionDataHolder = std::make_shared<MissionDataHolder>();
    missionDataHolder->fileName = kMissionDataFile;
    // Needs the battle holder made above; moved ahead of it, this line would hand over a null
    // pointer on the first build.
    missionDataHolder->BattleDataHolder = mapBattleDataAsset;
    builder.RegisterInstance(missionDataHolder);

    gamePurchaseProcessor = std::make_shared<GamePurchaseProcessor>();
    gamePurchaseProcessor->InventoryItemDataConfig = inventoryItemDataConfig;
    gamePurchaseProcessor->InventoryItemDataHolder = inventoryItemDataHolder;
    gamePurchaseProcessor->CurrencyItemDataHolder = currencyItemDataHolder;
    builder.RegisterInstance(gamePurchaseProcessor);
    // The adapter wraps the processor registered just above, so a purchase through either type
    // reaches the same object.
    gamePurchaseProcessorView = std::make_shared<GamePurchaseProcessorAdapter>(gamePurchaseProcessor);
    builder.RegisterInstance<IGamePurchaseProcessor>(gamePurchaseProcessorView);

    inAppReview = std::make_shared<InAppReview>();
    builder.RegisterInstance(inAppReview);
    // The loading flow and the ready screen reach the run's overlay, and the flow this prompt.
    LoadingOverlayLinks::Bind(inAppReview, this);

    adRewardProcessor = std::make_shared<AdRewardProcessor>();
    // Payouts go to the same holder objects registered above, not to copies, so other users of
    // those holders work on the same data.
    adRewardProcessor->currencyItemDataHolder = currencyItemDataHolder;
    adRewardProcessor->inventoryItemDataHolder = inventoryItemDataHolder;
    builder.RegisterInstance(adRewardProcessor);

    SetupAdsScopes(builder);
}

void GameDataScopes::SetupAdsScopes(Eng::DI::ContainerBuilder& builder) {
    admobManager = std::make_shared<AdmobManager>();
    interstitialAdsController = std::make_shared<InterstitialAdsController>();
    rewardAdsController = std::make_shared<RewardAdsController>();
    // This is a non-owning pointer, so the player holder has to outlive the controller.
    interstitialAdsController->Exemption = playerDataHolder.get();

    // Runs after Exemption is set, so the set-up receives an interstitial controller that already
    // knows its provider.
    admobManager->Initialize(*interstitialAdsController, *rewardAdsController);

    builder.RegisterInstance(admobManager);
    builder.RegisterInstance(interstitialAdsController);
    builder.RegisterInstance(rewardAdsController);
}

void GameDataScopes::OnDestroy() {
    // Passes the same scope pointer that Bind was given in Configure, and does so before the base
    // class cleans up.
    LoadingOverlayLinks::Unbind(this);
    LifetimeScope::OnDestroy();
}

void GameDataScopes::OnApplicationPause(bool /*pauseStatus*/) {
    // The holder is null until Configure has reached it, so a pause before then saves nothing.
    if (missionDataHolder) missionDataHolder->SaveData();
}
