#pragma once
#include "src/battle/control/ScriptingType.h"
#include "src/battle/hud/LoseCauseImageData.h"
#include "src/core/ads/RewardAdsController.h"
#include "src/game_data/economy/MetricCalculator.h"
#include "src/game_data/holders/BattleReportDataHolder.h"
#include "src/game_data/holders/MapBattleDataHolder.h"
#include "src/game_data/holders/MissionDataHolder.h"
#include "src/game_data/report_views/BattleReportListView.h"
#include "src/game_data/review/InAppReview.h"
#include "src/ui/dialogs/Modal.h"

#include "engine/di/Container.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace MorvaGames::Velk21::IngameUICommon {

// The end-of-battle modal: the outcome, the two report lists and, after a win, the coins and
// stars earned. Filling it pays the battle: a win grants twice the computed rewards, both
// outcomes announce the battle to the missions, and the tallies join the lifetime report. A
// rewarded ad pays a win's rewards once more; home takes the player back to the home scene.
class ResultBattleModal : public Core::UINavigator::Modal, public Eng::DI::IInjectable {
public:
    using GameCauseLose = ::Velk21::GameBattleController::GameCauseLose;

    // The template key and the scene the home button opens.
    static constexpr const char* kModalKey = "prefab_ingame_result_battle_modal";
    static constexpr const char* kHomeSceneKey = "HomeMenu";
    static constexpr int kHomeScenePriority = 100;

    // Editor data.
    std::shared_ptr<const MetricCalculator> metricCalculator;
    Eng::Ref<Eng::Text> txtCoinReward;
    Eng::Ref<Eng::Text> txtStarReward;
    Eng::Ref<Eng::Text> txtLose;
    Eng::Ref<Eng::CanvasGroup> winCanvasGroup;
    Eng::Ref<Eng::CanvasGroup> loseCanvasGroup;
    Eng::Ref<Eng::CanvasGroup> rewardCanvasGroup;
    Eng::Ref<Eng::Button> btnHome;
    Eng::Ref<Eng::Button> btnClaimX2Reward;
    Eng::Ref<BattleReportListView> battleReportEnemyListView;
    Eng::Ref<BattleReportListView> battleReportAllyListView;
    Eng::Ref<Eng::GameObject> bonusIcon;
    Eng::Ref<Eng::Image> iconLoseCause;
    std::vector<LoseCauseImageData> loseCauseImages;

    // Fills both lists, shows the outcome (SetWin or SetLose), then starts adding the tallies
    // to the lifetime report.
    void Setup(float timeBattleRemain, float maxTimeBattle, bool isWin, std::vector<BattleReportDataAllyModel> allyReportData,
               std::vector<BattleReportDataEnemyModel> enemyReportData, GameCauseLose gameCauseLose);
    // Grants twice the computed coins and stars (silently), shows the win panel, announces the
    // daily-battle then the win-battle mission events, saves the missions and asks for a review.
    void SetWin(float timeBattleRemain, float maxTimeBattle);
    // Announces the daily-battle mission event, saves the missions and shows the loss panel with
    // the cause's picture (kept when the cause has none) and its "lose_cause_{0}" text.
    void SetLose(GameCauseLose gameCauseLose);
    // Shows a rewarded ad; once it is earned, the current rewards are granted again, doubled on
    // the labels, and the button hides. Pays at most once; without an ad nothing happens.
    void OnClickClaimX2Reward();
    // Closes the modal and loads the home scene under the loading overlay (once, however often
    // it is pressed).
    void OnClickHome();

    int32_t CoinReward() const { return _coinReward; }
    int32_t StarReward() const { return _starReward; }
    const std::vector<BattleReportDataAllyModel>& AllyReportData() const { return _allyReportData; }
    const std::vector<BattleReportDataEnemyModel>& EnemyReportData() const { return _enemyReportData; }

    void Inject(Eng::DI::IObjectResolver& resolver) override;

protected:
    // Binds the home and doubling buttons; asks for a rewarded ad when none was ever requested.
    void Start() override;

private:
    void ShowRewardLabels();
    // The home load; it outlives the modal and touches only the overlay once it has started.
    static Eng::Task<void> LoadHome();

    std::shared_ptr<BattleReportDataHolder> _battleReportDataHolder;
    std::shared_ptr<MapBattleDataHolder> _mapBattleDataHolder;
    std::shared_ptr<MissionDataHolder> _missionDataHolder;
    std::shared_ptr<MorvaGames::IAA::Admob::RewardAdsController> _rewardAdsController;
    std::shared_ptr<InAppReview> _inAppReview;

    std::vector<BattleReportDataAllyModel> _allyReportData;
    std::vector<BattleReportDataEnemyModel> _enemyReportData;
    int32_t _coinReward = 0;
    int32_t _starReward = 0;
    // Shared with a pending ad reward, which may arrive after the modal has gone.
    std::shared_ptr<bool> _isClaimedX2 = std::make_shared<bool>(false);
    bool _isGoingHome = false;
};

} // namespace MorvaGames::Velk21::IngameUICommon
