// The countdown label: minutes and seconds of the remaining time, two digits each, never below
// zero; in a campaign battle it follows the battle logic's clock, and opening the in-battle
// settings does not stop that clock.
#include "src/battle/control/ScriptingArtilleryController.h"
#include "src/battle/hud/IngameScreen.h"
#include "src/battle/hud/MiniMapRenderer.h"
#include "src/battle/hud/UITimer.h"
#include "src/ui/dialogs/Modal.h"
#include "src/ui/dialogs/ModalContainer.h"
#include "tests/support/BattleSceneFixture.h"
#include "tests/support/EngineFixture.h"

#include "engine/ui/Graphic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

namespace Hud = MorvaGames::Velk21::IngameUICommon;
using MorvaGames::EntitySystem::GameDataSO;
using MorvaGames::EntitySystem::GameState;
using MorvaGames::InGameCommon::UIElement::IngameScreen;
namespace UI = MorvaGames::Core::UINavigator;

class TimerTest : public TestSupport::EngineTest {
protected:
    Hud::UITimer* MakeTimer(const std::string& format = "{0}:{1}") {
        Eng::GameObject* go = Eng::CreateUIObject("Timer");
        go->SetActive(false);
        auto* timer = go->AddComponent<Hud::UITimer>();
        timer->gameDataSo = data;
        timer->txtTime = go->AddComponent<Eng::Text>();
        timer->timeFormat = format;
        go->SetActive(true);
        return timer;
    }
    std::shared_ptr<GameDataSO> data = GameDataSO::Create();
};

TEST_F(TimerTest, TheLabelShowsWholeMinutesAndSecondsAndNeverANegativeTime) {
    Hud::UITimer* timer = MakeTimer();
    struct Case {
        float seconds;
        const char* shown;
    };
    const Case cases[] = {
        {187.6f, "03:07"}, {9.99f, "00:09"},  {600.0f, "10:00"},  {59.999f, "00:59"}, {60.0f, "01:00"},
        {3599.5f, "59:59"}, {6000.0f, "100:00"}, {0.4f, "00:00"},  {0.0f, "00:00"},
        // The logic's last write at a time-out can lie just below zero.
        {-0.016f, "00:00"}, {-61.0f, "00:00"}, {NAN, "00:00"},
        // A time past the 32-bit range saturates instead of wrapping round.
        {1e12f, "35791394:07"}, {INFINITY, "35791394:07"},
    };
    for (const Case& c : cases) {
        data->TimeRunning(c.seconds);
        Frame();
        EXPECT_EQ(timer->txtTime->text(), c.shown) << c.seconds;
    }
}

TEST_F(TimerTest, TheFormatPlacesMinutesAndSecondsWhereItSays) {
    Hud::UITimer* timer = MakeTimer("{0} min {1} s");
    data->TimeRunning(187.6f);
    Frame();
    EXPECT_EQ(timer->txtTime->text(), "03 min 07 s");
    // Followed every frame, without anything else telling it.
    data->TimeRunning(186.9f);
    Frame();
    EXPECT_EQ(timer->txtTime->text(), "03 min 06 s");
}

// ---- in a campaign battle ------------------------------------------------------------------

class BattleTimerTest : public BattleTesting::BattleSceneTest {
protected:
    void StartSarvo() {
        Stock(IDMapBattle::Sarvo);
        LoadBattle(IDMapBattle::Sarvo);
        ASSERT_NE(logic, nullptr);
        Frames(10);
        intro->btnCloseTutorial->Press();
        Frames(10);
        intro->btnSkip->Press();
        ASSERT_EQ(logic->gameState, GameState::Playing);
        timer = Eng::Engine::FindAnyObjectByType<Hud::UITimer>();
        screen = Eng::Engine::FindAnyObjectByType<IngameScreen>();
        ASSERT_NE(timer, nullptr);
        ASSERT_NE(screen, nullptr);
    }
    std::string Shown() const { return timer->txtTime->text(); }

    Hud::UITimer* timer = nullptr;
    IngameScreen* screen = nullptr;
};

TEST_F(BattleTimerTest, TheLabelCountsTheBattleDownAndTheSettingsModalLeavesTheClockRunning) {
    StartSarvo();
    const float limit = static_cast<float>(root->mapBattleDataConfig->GetDataModel(IDMapBattle::Sarvo).maxTimeBattle);
    ASSERT_GT(limit, 61.0f);
    Frames(90); // 1.5 s of play
    EXPECT_EQ(Shown(), Hud::UITimer::FormatTime(limit - 1.5f, "{0}:{1}"));
    EXPECT_EQ(Shown(), Hud::UITimer::FormatTime(logic->timeBattleRemain, "{0}:{1}"));

    // The settings button opens the in-battle settings; the battle goes on behind it.
    screen->btnSetting->Press();
    Frames(30);
    ASSERT_EQ(UI::ModalContainer::stackModal.size(), 1u);
    UI::Modal* modal = UI::ModalContainer::stackModal.back().get();
    ASSERT_NE(modal, nullptr);
    EXPECT_EQ(modal->gameObject().name(), "prefab_ingame_setting_modal");
    const float opened = logic->timeBattleRemain;
    Frames(120);
    EXPECT_EQ(logic->gameState, GameState::Playing);
    EXPECT_NEAR(logic->timeBattleRemain, opened - 2.0f, 0.05f);
    EXPECT_EQ(Shown(), Hud::UITimer::FormatTime(logic->timeBattleRemain, "{0}:{1}"));

    // Closing it changes nothing either: the clock simply keeps running.
    modal->closeBtn->Press();
    Frames(30);
    EXPECT_TRUE(UI::ModalContainer::stackModal.empty());
    EXPECT_EQ(logic->gameState, GameState::Playing);
    EXPECT_NEAR(logic->timeBattleRemain, opened - 2.5f, 0.05f);
}

TEST_F(BattleTimerTest, TheGunsAPhaseBringsInShowOnTheMiniMapWhereTheyStand) {
    StartSarvo();
    Frames(30);
    auto* phase = dynamic_cast<BattleTesting::GBC::ScriptingArtilleryController*>(scripting->scriptingControllers.front().get());
    ASSERT_NE(phase, nullptr);
    auto* renderer = Eng::Engine::FindAnyObjectByType<Hud::MiniMapRenderer>();
    ASSERT_NE(renderer, nullptr);
    ASSERT_FALSE(phase->EnemyWeapons().empty());
    for (const auto& gun : phase->EnemyWeapons()) {
        ASSERT_TRUE(gun);
        Eng::RectTransform* icon = renderer->IconOf(gun->transform().GetInstanceID());
        ASSERT_NE(icon, nullptr) << gun->gameObject().name();
        const Eng::Vec2 expected = renderer->WorldToMinimap(gun->transform().position());
        EXPECT_NEAR(icon->anchoredPosition().x, expected.x, 0.5f) << "placed where the gun was spawned";
        EXPECT_NEAR(icon->anchoredPosition().y, expected.y, 3.0f); // spawned a little above the ground, then settled
    }
    // The player's guns are there too, left of the enemy's.
    for (const auto& gun : phase->allyWeapon) {
        ASSERT_TRUE(gun);
        Eng::RectTransform* icon = renderer->IconOf(gun->transform().GetInstanceID());
        ASSERT_NE(icon, nullptr);
        EXPECT_LT(icon->anchoredPosition().x,
                  renderer->IconOf(phase->EnemyWeapons().front()->transform().GetInstanceID())->anchoredPosition().x);
    }
}

} // namespace
