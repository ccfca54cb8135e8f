// The battle's environment: the global light dims only while playing, at the rate of the phase
// kind running; the wind draws whole steps in [-max, max] every interval, pushes through its
// effector and is shown by its arrow.
#include "src/battle/control/GameState.h"
#include "src/battle/control/GlobalLightController.h"
#include "src/battle/control/ScriptingPayloads.h"
#include "src/battle/control/WindController.h"
#include "src/battle/control/WindForceChangePayload.h"
#include "src/battle/control/WindUI.h"
#include "tests/support/ArtilleryFixture.h"

#include "engine/physics2d/AreaEffector2D.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Graphic.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

namespace Ctl = Velk21::GameBattleController;
using MorvaGames::EntitySystem::GameState;
using MorvaGames::EntitySystem::GameStatePayload;
using MorvaMessage::MorvaPipe;

class EnvironmentTest : public TestSupport::ArtilleryTest {
protected:
    Ctl::GlobalLightController* MakeLight() {
        auto* go = Eng::GameObject::Create("GlobalLight");
        go->SetActive(false);
        light = go->AddComponent<Eng::Light2D>();
        light->intensity = 0.8f; // the scene's own value until the first playing frame
        auto* c = go->AddComponent<Ctl::GlobalLightController>();
        c->entityDataSO = registry;
        c->light2D = light;
        c->lightTimeToMinData = {{Ctl::ScriptingType::Artillery, 300.0f}, {Ctl::ScriptingType::Offensive, 100.0f}};
        go->SetActive(true);
        return c;
    }
    static void State(GameState s) { MorvaPipe::Publish(GameStatePayload{s}); }
    static void Phase(Ctl::ScriptingType t) { MorvaPipe::Publish(Ctl::ScriptingRunningPayload{t}); }

    Eng::Light2D* light = nullptr;
};

TEST_F(EnvironmentTest, TheLightDimsOnlyWhilePlayingAtThePhasesRate) {
    const float dt = 0.25f;
    auto* controller = MakeLight();
    Frames(10, dt);
    EXPECT_FLOAT_EQ(light->intensity, 0.8f); // Ready: untouched

    Phase(Ctl::ScriptingType::Artillery);
    State(GameState::Playing);
    Frames(600, dt); // 150 s at 1/300 per second
    EXPECT_NEAR(light->intensity, 0.5f, 1e-3f);

    State(GameState::Pause);
    Frames(100, dt);
    EXPECT_NEAR(light->intensity, 0.5f, 1e-3f);

    State(GameState::Playing);
    Phase(Ctl::ScriptingType::OffensiveWithArtillery); // not listed: the rate stays
    EXPECT_FLOAT_EQ(controller->TimeToMin(), 300.0f);
    Frames(586, dt); // 146.5 s more: 0.0117 left
    EXPECT_GT(light->intensity, 0.01f);
    Frames(6, dt); // it stops at the minimum
    EXPECT_FLOAT_EQ(light->intensity, 0.01f);
    Frames(10, dt);
    EXPECT_FLOAT_EQ(controller->Intensity(), 0.01f);
}

TEST_F(EnvironmentTest, ALaterPhaseKindChangesTheRate) {
    const float dt = 0.25f;
    auto* controller = MakeLight();
    EXPECT_FLOAT_EQ(controller->TimeToMin(), 1000.0f);
    State(GameState::Playing);
    Frames(400, dt); // 100 s at 1/1000 per second
    EXPECT_NEAR(light->intensity, 0.9f, 1e-3f);
    Phase(Ctl::ScriptingType::Offensive);
    Frames(160, dt); // 40 s at 1/100
    EXPECT_NEAR(light->intensity, 0.5f, 1e-3f);
}

class WindTest : public TestSupport::ArtilleryTest {
protected:
    void SetUp() override {
        ArtilleryTest::SetUp();
        auto* hud = Eng::GameObject::Create("WindUI");
        hud->SetActive(false);
        ui = hud->AddComponent<Ctl::WindUI>();
        ui->txtPowerWind = Eng::GameObject::Create("Power", &hud->transform())->AddComponent<Eng::Text>();
        auto arrow = [hud](const char* name, bool shown) {
            auto* go = Eng::GameObject::Create(name, &hud->transform());
            auto* image = go->AddComponent<Eng::Image>();
            image->SetColor({1, 1, 1, shown ? 1.0f : 0.0f});
            go->SetActive(shown);
            return image;
        };
        ui->sprWindLeft = arrow("Left", false);
        ui->sprWindRight = arrow("Right", false);
        ui->sprWindZero = arrow("Calm", true);
        hud->SetActive(true);
    }
    Ctl::WindController* MakeWind(std::vector<int> draws) {
        random->intValues = std::move(draws);
        auto* go = Eng::GameObject::Create("Wind");
        go->SetActive(false);
        effector = go->AddComponent<Eng::AreaEffector2D>();
        auto* wind = go->AddComponent<Ctl::WindController>();
        wind->entityDataSO = registry;
        wind->areaEffector2D = effector;
        go->SetActive(true);
        return wind;
    }
    Eng::Image* Shown() const {
        for (Eng::Image* i : {ui->sprWindLeft.get(), ui->sprWindRight.get(), ui->sprWindZero.get()})
            if (i->gameObject().activeSelf()) return i;
        return nullptr;
    }

    Ctl::WindUI* ui = nullptr;
    Eng::AreaEffector2D* effector = nullptr;
};

TEST_F(WindTest, EachDrawSetsTheForceAndTheArrowAndTheTimerRestartsFromZero) {
    std::vector<int> heard;
    auto sub = MorvaPipe::Subscriber<Ctl::WindForceChangePayload>(
        MorvaMessage::Handler<Ctl::WindForceChangePayload>([&](Ctl::WindForceChangePayload p) { heard.push_back(p.Force); }));
    const float dt = 0.333f; // fifteen frames fall just short of the 5 s interval
    auto* wind = MakeWind({-2, 0, 3});
    Frame(dt); // starts with the first draw, then counts this frame
    ASSERT_EQ(heard, (std::vector<int>{-2}));
    EXPECT_EQ(random->intCalls.front(), (std::pair<int, int>{-3, 4})); // -3 to 3, both included
    EXPECT_FLOAT_EQ(effector->forceMagnitude(), -0.2f);
    EXPECT_FLOAT_EQ(wind->RealPower(), -0.2f);
    EXPECT_EQ(ui->txtPowerWind->text(), "2");
    EXPECT_EQ(ui->CurrentWindForce(), -2);
    Frame(0.25f); // the calm image has faded out; the left arrow is in
    EXPECT_EQ(Shown(), ui->sprWindLeft.get());
    Frame(0.25f);
    EXPECT_NEAR(ui->sprWindLeft->color().a, 1.0f, 1e-3f);

    Frames(12, dt); // 0.833 + 3.996 s
    EXPECT_EQ(heard.size(), 1u);
    Frame(0.3f); // 5.129 s: the second draw
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1], 0);
    EXPECT_EQ(ui->txtPowerWind->text(), "0");
    EXPECT_EQ(Shown(), ui->sprWindZero.get());

    // Restarted from 0, not from the 0.129 s over (which would draw within these frames).
    Frames(15, dt); // 4.995 s
    EXPECT_EQ(heard.size(), 2u);
    Frame(0.01f);
    ASSERT_EQ(heard.size(), 3u);
    Frames(2, 0.25f);
    EXPECT_EQ(Shown(), ui->sprWindRight.get());
    sub->Dispose();

    wind->enableRandomWind = false;
    Frames(20, dt);
    EXPECT_EQ(heard.size(), 3u);
}

} // namespace
