/*
 * Shows how a battle ended and pays for a win. Setup stores the two reports and then branches: a
 * win calculates, publishes and displays the reward, a loss shows its cause, and both tell the
 * missions that a battle was played. After a win the player can watch an ad to be paid the same
 * amount again, and the home button leaves for the home scene. _coinReward and _starReward hold
 * the amounts for the labels, so ShowRewardLabels has to follow a change to them.
 */
#include "src/battle/hud/ResultBattleModal.h"

#include "src/core/language/LocaleHelper.h"
#include "src/core/message/MorvaPipe.h"
#include "src/game_data/GameMath.h"
#include "src/game_data/economy/ListRewardDataPayload.h"
#include "src/game_data/missions/MissionDataModel.h"
#include "src/ui/dialogs/ModalContainer.h"
#include "src/ui/overlays/LoadingUIController.h"

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/l10n/Format.h"
#include "engine/log/Log.h"

#include <exception>

namespace MorvaGames::Velk21::IngameUICommon {

using MorvaMessage::MorvaPipe;
namespace UI = Core::UINavigator;
namespace Mission = MorvaGames::Velk21::SystemMission;

namespace {
constexpr const char* kTag = "[ResultBattleModal] ";
constexpr const char* kAmountFormat = "x{0}";
constexpr const char* kLoseCauseKey = "lose_cause_{0}";

// The two rewards of a won battle, coins then stars.
ListRewardDataPayload BattleRewards(int32_t coins, int32_t stars) {
    ListRewardDataPayload payload;
    payload.Rewards = {{IDCategoryInventoryItem::Currency, EnumToInt(IDCurrencyItem::VelkCoin), coins},
                       {IDCategoryInventoryItem::Currency, EnumToInt(IDCurrencyItem::Star), stars}};
    payload.IsRewardSource = true;
    payload.IsSilentReward = true;
    return payload;
}

// Twice `amount`, held within 32 bits.
int32_t Twice(int32_t amount) { return GameMath::ClampToInt32(2 * static_cast<int64_t>(amount)); }

// Switches the whole game object on or off, not just the group's opacity. Null is accepted, so
// callers can pass an editor reference's get() directly.
void SetShown(Eng::CanvasGroup* group, bool show) {
    if (group) group->gameObject().SetActive(show);
}
void SetShown(Eng::Component* component, bool show) {
    if (component) component->gameObject().SetActive(show);
}
} // namespace

// The code below tests each of these for null before using it, and keep it so: a result without
// one of them still shows, minus that feature.
void ResultBattleModal::Inject(Eng::DI::IObjectResolver& resolver) {
    _battleReportDataHolder = resolver.ResolveShared<BattleReportDataHolder>();
    _mapBattleDataHolder = resolver.ResolveShared<MapBattleDataHolder>();
    _missionDataHolder = resolver.ResolveShared<MissionDataHolder>();
    _rewardAdsController = resolver.ResolveShared<MorvaGames::IAA::Admob::RewardAdsController>();
    _inAppReview = resolver.ResolveShared<InAppReview>();
}

void ResultBattleModal::Start() {
    Modal::Start();
    // OnClickClaimX2Reward dereferences the flag without a test, so it has to exist before the
    // button is bound below.
    _isClaimedX2 = std::make_shared<bool>(false); // this result's own, never a template's
    if (btnHome) btnHome->onClick.AddListener(Eng::Event<>::Handler::Bind(this, &ResultBattleModal::OnClickHome));
    if (btnClaimX2Reward)
        btnClaimX2Reward->onClick.AddListener(Eng::Event<>::Handler::Bind(this, &ResultBattleModal::OnClickClaimX2Reward));
    // A battle can end before any screen of the run has asked for a rewarded ad: ask now, so
    // the doubling button has one to show.
    if (_rewardAdsController && !_rewardAdsController->IsInitialized()) _rewardAdsController->LoadRewardedAd();
}

void ResultBattleModal::Setup(float timeBattleRemain, float maxTimeBattle, bool isWin,
                              std::vector<BattleReportDataAllyModel> allyReportData,
                              std::vector<BattleReportDataEnemyModel> enemyReportData, GameCauseLose gameCauseLose) {
    // Stored before the branch, because SetWin works out the coins from _enemyReportData.
    _allyReportData = std::move(allyReportData);
    _enemyReportData = std::move(enemyReportData);
    if (auto* list = battleReportAllyListView.get()) list->Setup(_allyReportData);
    if (auto* list = battleReportEnemyListView.get()) list->Setup(_enemyReportData);
    if (isWin) SetWin(timeBattleRemain, maxTimeBattle);
    else SetLose(gameCauseLose);
    if (_battleReportDataHolder) _battleReportDataHolder->ChangeData(_allyReportData, _enemyReportData).Forget();
    else Eng::Log::Error(std::string(kTag) + "no battle report holder: the battle's tallies are not kept");
}

void ResultBattleModal::SetWin(float timeBattleRemain, float maxTimeBattle) {
    if (bonusIcon) bonusIcon->SetActive(true);
    const int32_t coins = metricCalculator ? metricCalculator->GetCoinRewardBattle(_enemyReportData) : 0;
    // The calculator takes the time used, not the time left: with 30 s left of 120 it gets 90.
    const int32_t stars = metricCalculator ? metricCalculator->CalculateStarReward(maxTimeBattle - timeBattleRemain, maxTimeBattle) : 0;
    // A win pays double the calculated amount, so 50 coins become 100. Twice computes in 64 bits,
    // so a very large amount is held at the 32-bit limit and does not wrap to a negative one.
    _coinReward = Twice(coins);
    _starReward = Twice(stars);
    // Published as soon as the result is set up, so the player is paid without pressing anything.
    PublishReward(BattleRewards(_coinReward, _starReward));

    SetShown(loseCanvasGroup.get(), false);
    SetShown(winCanvasGroup.get(), true);
    ShowRewardLabels();
    SetShown(btnClaimX2Reward.get(), true);
    SetShown(rewardCanvasGroup.get(), true);
    SetShown(txtLose.get(), false);

    MorvaPipe::Publish(Mission::MissionDailyBattleExtraData{});
    // Without the map holder the win is still reported, with None as its map.
    const IDMapBattle playing = _mapBattleDataHolder ? _mapBattleDataHolder->idMapPlaying : IDMapBattle::None;
    MorvaPipe::Publish(Mission::MissionWinBattleExtraData{playing});
    // Saved after both messages, so that progress made while they are delivered is part of the
    // save.
    if (_missionDataHolder) _missionDataHolder->SaveData();
    if (_inAppReview) {
        _inAppReview->IsWinGame = true;
        _inAppReview->RateAndReview();
    }
}

void ResultBattleModal::SetLose(GameCauseLose gameCauseLose) {
    // A lost battle counts as a battle played, but no win message and no reward go out.
    MorvaPipe::Publish(Mission::MissionDailyBattleExtraData{});
    if (_missionDataHolder) _missionDataHolder->SaveData();

    SetShown(txtLose.get(), true);
    SetShown(rewardCanvasGroup.get(), false);
    SetShown(loseCanvasGroup.get(), true);
    SetShown(winCanvasGroup.get(), false);
    SetShown(btnClaimX2Reward.get(), false);
    if (bonusIcon) bonusIcon->SetActive(false);

    // The first entry for the cause decides; when there is none, the icon keeps the sprite it had.
    for (const auto& entry : loseCauseImages) {
        if (entry.gameCauseLose != gameCauseLose) continue;
        if (iconLoseCause) iconLoseCause->SetSprite(entry.spriteLoseCause.get());
        break;
    }
    // The cause's number completes the key: a cause with the value 2 looks up lose_cause_2.
    if (txtLose) txtLose->SetText(LocaleHelper::GetLocale(Eng::Format(kLoseCauseKey, EnumToInt(gameCauseLose))));
    if (_inAppReview) _inAppReview->IsWinGame = false;
}

void ResultBattleModal::ShowRewardLabels() {
    if (txtCoinReward) txtCoinReward->SetText(Eng::Format(kAmountFormat, _coinReward));
    if (txtStarReward) txtStarReward->SetText(Eng::Format(kAmountFormat, _starReward));
}

void ResultBattleModal::OnClickClaimX2Reward() {
    if (*_isClaimedX2 || !_rewardAdsController) return;
    Eng::Ref<ResultBattleModal> self(this);
    std::shared_ptr<bool> claimed = _isClaimedX2;
    // Copied along with the shared flag, so the callback can pay without reading the modal, which
    // may be gone when the ad ends.
    const int32_t coins = _coinReward, stars = _starReward;
    _rewardAdsController->ShowRewardedAd([self, claimed, coins, stars] {
        // The ad pays once per result: a second earned reward (a second ad shown from a quick
        // second press) pays nothing. A reward earned after the modal has gone is still paid.
        if (*claimed) return;
        *claimed = true;
        // The flag is already set at this point, so a callback that came in during the publishing
        // would pay nothing.
        PublishReward(BattleRewards(coins, stars));
        ResultBattleModal* modal = self.get();
        if (!modal) return;
        // The label shows both payments together: a win that paid 100 coins gets another 100 from
        // the ad and then reads x200.
        modal->_coinReward = Twice(coins);
        modal->_starReward = Twice(stars);
        modal->ShowRewardLabels();
        SetShown(modal->btnClaimX2Reward.get(), false);
    });
}

void ResultBattleModal::OnClickHome() {
    if (_isGoingHome) return;
    // Set before the load starts, so a second press during the waits does not start a second load.
    _isGoingHome = true;
    LoadHome().Forget();
}

Eng::Task<void> ResultBattleModal::LoadHome() {
    // The pop is not awaited, so the modal may be gone while this coroutine still waits; code
    // after a co_await must not rely on its fields.
    UI::ModalContainer::Pop().Forget();
    // The home scene loads even when the overlay cannot show: the player is never kept in a
    // finished battle.
    if (auto* overlay = ::Velk21::Loading::LoadingUIController::Instance()) {
        try {
            co_await overlay->Show();
        } catch (const std::exception& e) {
            Eng::Log::Error(std::string(kTag) + "the loading overlay did not show: " + e.what());
        }
    }
    try {
        co_await Eng::Assets::LoadSceneAsync(kHomeSceneKey, Eng::LoadSceneMode::Single, true, kHomeScenePriority);
    } catch (const std::exception& e) {
        Eng::Log::Error(std::string(kTag) + "the home scene did not load: " + e.what());
    }
    // Hidden whatever the load did, so a failure never leaves the screen covered.
    if (auto* overlay = ::Velk21::Loading::LoadingUIController::Instance()) overlay->Hide().Forget();
}

} // namespace MorvaGames::Velk21::IngameUICommon
