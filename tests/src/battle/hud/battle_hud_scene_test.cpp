// The battle screen in a campaign battle: the countdown follows the battle logic's clock, the
// in-battle settings leave that clock running, and the guns a phase brings in show on the
// mini-map.
#include "src/battle/control/ScriptingArtilleryController.h"
#include "src/battle/hud/IngameScreen.h"
#include "src/battle/hud/MiniMapRenderer.h"
#include "src/battle/hud/UITimer.h"
#include "src/ui/dialogs/Modal.h"
#include "src/ui/dialogs/ModalContainer.h"
#include "tests/support/BattleSceneFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

namespace Hud = MorvaGames::Velk21::IngameUICommon;
namespace UI = MorvaGames::Core::UINavigator;
using MorvaGames::EntitySystem::GameState;
using MorvaGames::InGameCommon::UIElement::IngameScreen;

class BattleHudSceneTest : public BattleTesting::BattleSceneTest {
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

TEST_F(BattleHudSceneTest, TheLabelCountsTheBattleDownAndTheSettingsModalLeavesTheClockRunning) {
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

TEST_F(BattleHudSceneTest, TheGunsAPhaseBringsInShowOnTheMiniMapWhereTheyStand) {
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
