// The battle flow on the campaign's scenes: the start order, the intro and its tutorial flag,
// phases run in order to a win, a failing phase or the time limit to a loss, and an ended battle
// that stays ended (never settled twice, never won after a loss).
#include "src/battle/ammunition/AmmunitionPayloads.h"
#include "src/battle/ammunition/WeaponPayloads.h"
#include "src/battle/control/ScriptingPayloads.h"
#include "src/core/message/MorvaPipe.h"
#include "tests/support/BattleSceneFixture.h"

#include "engine/platform/Prefs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace BattleTesting;
using MorvaGames::EntitySystem::GameState;
using MorvaGames::EntitySystem::GameStatePayload;
using MorvaMessage::MorvaPipe;
namespace Ammo = MorvaGames::Velk43::Ammunition;

template <class T>
struct Heard {
    explicit Heard(std::function<void(const T&)> fn) : onPayload(std::move(fn)) {}
    std::function<void(const T&)> onPayload;
    std::shared_ptr<MorvaMessage::IDisposable> handle = MorvaPipe::Subscriber<T>(
        MorvaMessage::Handler<T>([this](T p) { onPayload(p); }));
    ~Heard() { handle->Dispose(); }
};

class BattleFlowTest : public BattleSceneTest {
protected:
    // What the bus, the logic's callback and the stock's settlement said, in order.
    std::vector<std::string> events;
    Heard<GameStatePayload> states{[this](const GameStatePayload& p) {
        events.push_back("state " + std::to_string(static_cast<int>(p.gameState)));
    }};
    Heard<Ammo::AllyFirePayload> fire{[this](const Ammo::AllyFirePayload& p) {
        events.push_back("used " + std::to_string(p.IDInventory) + " " + std::to_string(p.Amount));
    }};

    void Play(IDMapBattle battle) {
        Stock(battle);
        LoadBattle(battle);
        logic->OnChangeGameState.AddListener(
            [this](GameState s) { events.push_back("change " + std::to_string(static_cast<int>(s))); });
        if (intro->panelTutorial->gameObject().activeSelf()) intro->btnCloseTutorial->Press();
        events.clear();
        intro->btnSkip->Press();
    }
    int64_t Owned(IDCategoryInventoryItem c, IDInventoryItem i) {
        return root->inventoryItemDataHolder->GetQuantityItemPlayerData(c, EnumToInt(i));
    }
    size_t Count(const std::string& prefix) {
        size_t n = 0;
        for (auto& e : events) n += e.rfind(prefix, 0) == 0;
        return n;
    }
};

TEST_F(BattleFlowTest, StartTakesTheStockBeforeReadyAndTheTimerShowsThisBattlesLimitAtOnce) {
    Stock(IDMapBattle::Sarvo);
    LoadBattle(IDMapBattle::Sarvo);
    logic->gameDataSo->timeBattle = 17.0f; // what the last battle left on the timer
    // Each Ready the bus hears finds the battle named and its stock already built.
    std::vector<int32_t> stockAtReady;
    Heard<GameStatePayload> ready{[&](const GameStatePayload& p) {
        if (p.gameState != GameState::Ready) return;
        EXPECT_EQ(root->mapBattleDataAsset->idMapPlaying, IDMapBattle::Sarvo);
        for (auto* s : Eng::Engine::FindObjectsByType<Ammo::GameBattleInventory>())
            stockAtReady.push_back(s->GetQuantityItemInGame(IDCategoryInventoryItem::Bullet, IDInventoryItem::Bullet_105mm));
    }};
    Stock(IDMapBattle::Sarvo);
    LoadBattle(IDMapBattle::Sarvo);
    ASSERT_EQ(stockAtReady, std::vector<int32_t>{30});
    EXPECT_EQ(logic->gameState, GameState::Ready);
    EXPECT_FLOAT_EQ(logic->gameDataSo->timeBattle, 300.0f);
    Frames(60, 0.25f); // fifteen seconds in Ready: no countdown
    EXPECT_FLOAT_EQ(logic->timeBattleRemain, 300.0f);
    EXPECT_FLOAT_EQ(logic->gameDataSo->timeBattle, 300.0f);
    EXPECT_EQ(Owned(IDCategoryInventoryItem::Weapon, IDInventoryItem::Howitzer_105mm), 0);
}

TEST_F(BattleFlowTest, PhasesRunInOrderAndTheLastCompletionWinsAndSettlesOnceAfterTheStateWentOut) {
    Play(IDMapBattle::Tessan);
    ASSERT_EQ(events, (std::vector<std::string>{"state 1", "change 1"}));
    auto& phases = scripting->scriptingControllers;
    ASSERT_EQ(phases.size(), 2u);
    EXPECT_TRUE(phases[0]->IsRunning());
    MorvaPipe::Publish(GBC::ScriptingForceCompletePayload{true});
    // The next phase started inside the call that completed the first.
    EXPECT_FALSE(phases[0]->IsRunning());
    EXPECT_TRUE(phases[1]->IsRunning());
    EXPECT_EQ(scripting->CurrentIndex(), 1);
    EXPECT_EQ(logic->gameState, GameState::Playing);
    events.clear();
    MorvaPipe::Publish(GBC::ScriptingForceCompletePayload{true});
    EXPECT_EQ(logic->gameState, GameState::Win);
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events[0], "state 3");
    EXPECT_EQ(events[1], "change 3");
    EXPECT_EQ(Count("used "), 5u); // one line per required item, after the state went out
    EXPECT_EQ(Owned(IDCategoryInventoryItem::Weapon, IDInventoryItem::Howitzer_105mm), 2); // back in the inventory
    // A later loss or a second win changes nothing.
    events.clear();
    logic->SetBattleState(GameState::Lose);
    logic->SetBattleState(GameState::Win);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(logic->gameState, GameState::Win);
    EXPECT_EQ(Owned(IDCategoryInventoryItem::Weapon, IDInventoryItem::Howitzer_105mm), 2);
    Frames(5);
    EXPECT_EQ(root->mapBattleDataAsset->GetBattleData(IDMapBattle::Tessan).GetBattleStatus(BattleDiffType::Normal),
              MapBattlePlayStatus::Won);
}

TEST_F(BattleFlowTest, AFailingPhaseLosesWithItsCauseAndALostBattleIsNeverWonOrSettledAgain) {
    Play(IDMapBattle::Sarvo);
    events.clear();
    MorvaPipe::Publish(GBC::ScriptingForceCompletePayload{false});
    EXPECT_EQ(logic->gameState, GameState::Lose);
    EXPECT_EQ(logic->GetGameCauseLose(), GBC::GameCauseLose::Artillery);
    EXPECT_EQ(events, (std::vector<std::string>{"state 4", "change 4", "used 1 2", "used 70 30"}));
    events.clear();
    MorvaPipe::Publish(GBC::ScriptingForceCompletePayload{true}); // no phase runs any more
    logic->SetBattleState(GameState::Win);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(logic->gameState, GameState::Lose);
    EXPECT_EQ(Owned(IDCategoryInventoryItem::Weapon, IDInventoryItem::Howitzer_105mm), 0); // nothing returned
    Frames(5);
    EXPECT_NE(root->mapBattleDataAsset->GetBattleData(IDMapBattle::Sarvo).GetBattleStatus(BattleDiffType::Normal),
              MapBattlePlayStatus::Won);
}

TEST_F(BattleFlowTest, TheTimeLimitLosesOnceAndEndsTheRunningPhase) {
    Play(IDMapBattle::Sarvo);
    auto* phase = scripting->scriptingControllers.front().get();
    Frames(1, 0.25f);
    EXPECT_FLOAT_EQ(logic->gameDataSo->timeBattle, logic->timeBattleRemain);
    EXPECT_LT(logic->timeBattleRemain, 300.0f);
    // Pausing the entity walks does not stop the countdown, which is the logic's own hook.
    const float before = logic->timeBattleRemain;
    Content::BattleEntityData()->SetPause(true);
    Frames(4, 0.25f);
    Content::BattleEntityData()->SetPause(false);
    EXPECT_NEAR(logic->timeBattleRemain, before - 1.0f, 1e-3f);
    for (int i = 0; i < 1300 && logic->gameState == GameState::Playing; ++i) Frame(0.25f);
    ASSERT_EQ(logic->gameState, GameState::Lose);
    EXPECT_LE(logic->timeBattleRemain, 0.0f);
    EXPECT_EQ(logic->GetGameCauseLose(), GBC::GameCauseLose::TimeOut);
    EXPECT_FALSE(phase->IsRunning());
    EXPECT_EQ(Count("used "), 2u);
    // The ended phase neither completes nor fails the battle later.
    events.clear();
    MorvaPipe::Publish(Ammo::ShotDownPayload{1, true});
    MorvaPipe::Publish(GBC::ScriptingForceCompletePayload{true});
    Frames(10, 0.25f);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(logic->gameState, GameState::Lose);
    EXPECT_EQ(logic->GetGameCauseLose(), GBC::GameCauseLose::TimeOut);
}

TEST_F(BattleFlowTest, AnEmptyPhaseListWinsInTheSkipPress) {
    Stock(IDMapBattle::Sarvo);
    LoadBattle(IDMapBattle::Sarvo);
    intro->btnCloseTutorial->Press();
    scripting->scriptingControllers.clear();
    logic->OnChangeGameState.AddListener([this](GameState s) { events.push_back("change " + std::to_string(static_cast<int>(s))); });
    events.clear();
    intro->btnSkip->Press();
    EXPECT_EQ(logic->gameState, GameState::Win);
    ASSERT_GE(events.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(events.begin(), events.begin() + 4),
              (std::vector<std::string>{"state 1", "change 1", "state 3", "change 3"}));
}

TEST_F(BattleFlowTest, TheTutorialShowsOnTheFirstVisitOnlyAndTheSkipWorksBeforeTheIntroHasFadedIn) {
    const std::string key = GBC::IntroduceBattle::TutorialKey(IDMapBattle::Sarvo);
    ASSERT_EQ(key, "TUTORIAL_BATTLE_1");
    Eng::Prefs::DeleteKey(key);
    Stock(IDMapBattle::Sarvo);
    LoadBattle(IDMapBattle::Sarvo);
    // First visit: the panel shows and the flag is stored before it is closed.
    EXPECT_TRUE(intro->panelTutorial->gameObject().activeSelf());
    EXPECT_TRUE(Eng::Prefs::HasKey(key));
    EXPECT_FALSE(intro->goIntroduce->activeSelf());
    intro->btnCloseTutorial->Press();
    EXPECT_TRUE(intro->goIntroduce->activeSelf());

    // Second visit: straight to the intro's fades (panel over 1 s, then the text 1 s later).
    Stock(IDMapBattle::Sarvo);
    LoadBattle(IDMapBattle::Sarvo);
    EXPECT_FALSE(intro->panelTutorial->gameObject().activeSelf());
    EXPECT_TRUE(intro->goIntroduce->activeSelf());
    Frames(5, 0.1f);
    EXPECT_GT(intro->panelIntroduce->alpha(), 0.0f);
    EXPECT_LT(intro->panelIntroduce->alpha(), 1.0f);
    EXPECT_FLOAT_EQ(intro->txtTextIntroBattle->color().a, 0.0f);
    intro->btnSkip->Press(); // before the fade-in is done
    EXPECT_EQ(logic->gameState, GameState::Playing);
    EXPECT_FALSE(intro->goIntroduce->activeSelf());
}

} // namespace
