// Artillery calls: one side's queue (one shot per live brain, spaced by the delay step), the
// brain list rebuilt once every listed gun is gone, the enemy's timed calls, the player's limited
// calls with their confirmation, the ally call's target and the call banner.
#include "src/battle/characters/ArmyController.h"
#include "src/battle/characters/ArmyEnemyManager.h"
#include "src/battle/control/AllyCallArtilleryCommand.h"
#include "src/battle/control/CallArtilleryController.h"
#include "src/battle/control/CallArtilleryEventView.h"
#include "src/battle/control/CallArtilleryView.h"
#include "src/battle/control/EnemyCallArtilleryCommand.h"
#include "tests/support/ArtilleryFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace Ctl = MorvaGames::Velk21::GameBattleController;
using MorvaGames::Ingame::GameCharacter::ArmyController;
using MorvaGames::Ingame::GameCharacter::PickCharacterPayload;
using MorvaMessage::MorvaPipe;
using TestSupport::ArtilleryTest;

// Every payload of T published while it lives, with the frame it came in.
template <class T>
struct Heard {
    std::vector<T> payloads;
    std::vector<int> frames;
    std::shared_ptr<MorvaMessage::IDisposable> handle;
    Heard() {
        handle = MorvaPipe::Subscriber<T>(MorvaMessage::Handler<T>([this](T p) {
            payloads.push_back(p);
            frames.push_back(Eng::Time::frameCount());
        }));
    }
    ~Heard() { handle->Dispose(); }
};

class ArtilleryCallTest : public ArtilleryTest {
protected:
    static constexpr float kDt = 0.0625f; // exact in binary: the delay steps land on frames

    Gun& SideGun(bool isAlly) {
        GunSpec spec;
        spec.tag = isAlly ? "Ally" : "Enemy";
        spec.coolDown = 0.1f;
        Gun& g = MakeGun(spec);
        (isAlly ? allyGuns : enemyGuns).push_back(g.controller);
        return g;
    }
    Ctl::CallArtilleryController* MakeController(bool isAlly) {
        auto* c = Eng::GameObject::Create(isAlly ? "AllyCalls" : "EnemyCalls")->AddComponent<Ctl::CallArtilleryController>();
        c->isAlly = isAlly;
        c->delayStep = 0.25f;
        auto* list = isAlly ? &allyGuns : &enemyGuns;
        c->sideWeapons = [list] { return *list; };
        return c;
    }
    static void Call(bool isAlly, Eng::Vec3 at = {20.0f, 0.0f, 0.0f}) {
        MorvaPipe::Publish(Ctl::CallArtilleryPayload{at, isAlly});
    }
    // The frames (counted from 1 after the call) in which each gun went to Using.
    std::vector<std::vector<int>> ShotFrames(const std::vector<Gun*>& side, int frames) {
        std::vector<int> before;
        for (Gun* g : side) before.push_back(g->shots);
        std::vector<std::vector<int>> out(side.size());
        for (int f = 1; f <= frames; ++f) {
            Frame(kDt);
            for (size_t i = 0; i < side.size(); ++i) {
                if (side[i]->shots > before[i]) out[i].push_back(f);
                before[i] = side[i]->shots;
            }
        }
        return out;
    }

    std::vector<Eng::Ref<WeaponController>> allyGuns, enemyGuns;
};

TEST_F(ArtilleryCallTest, OneCallFiresEveryLiveGunOfItsSideOneDelayStepApart) {
    std::vector<Gun*> side{&SideGun(true), &SideGun(true), &SideGun(true)};
    Gun& enemy = SideGun(false);
    auto* calls = MakeController(true);
    MakeController(false);
    Frame(kDt);

    Call(true, {30.0f, 2.0f, 0.0f});
    EXPECT_EQ(calls->QueuedShots(), 3u);
    // The first shot at the next update, the others after each 0.25 s step (4 frames of 1/16 s).
    EXPECT_EQ(ShotFrames(side, 14), (std::vector<std::vector<int>>{{1}, {6}, {11}}));
    EXPECT_EQ(enemy.shots, 0); // the other side's guns are not called

    // Two calls in a row queue two shots per gun; a later call first waits out the step the
    // last shot left on the timer.
    Call(true);
    Call(true);
    EXPECT_EQ(calls->QueuedShots(), 6u);
    EXPECT_EQ(ShotFrames(side, 30), (std::vector<std::vector<int>>{{5, 20}, {10, 25}, {15, 30}}));
}

TEST_F(ArtilleryCallTest, AGoneGunSpendsItsStepAndACallForAnotherSideOrWithoutGunsIsDropped) {
    std::vector<Gun*> side{&SideGun(true), &SideGun(true), &SideGun(true)};
    auto* calls = MakeController(true);
    Frame(kDt);

    Call(false); // not this controller's side
    EXPECT_EQ(calls->QueuedShots(), 0u);

    Call(true);
    side[1]->mortar->ChangeState(WeaponState::Destroyed);
    EXPECT_EQ(ShotFrames(side, 14), (std::vector<std::vector<int>>{{1}, {}, {11}}));

    // A side with no live gun drops the call.
    allyGuns.clear();
    side[0]->mortar->ChangeState(WeaponState::Destroyed);
    side[2]->mortar->ChangeState(WeaponState::Destroyed);
    Call(true);
    EXPECT_EQ(calls->QueuedShots(), 0u);
}

TEST_F(ArtilleryCallTest, GunsOfALaterPhaseJoinOnceEveryListedGunIsGone) {
    Gun& first = SideGun(false);
    auto* calls = MakeController(false);
    Frame(kDt);
    Call(false);
    Frames(2, kDt);
    EXPECT_EQ(first.shots, 1);

    // A second gun while the first lives: the list is kept as it is.
    Gun& second = SideGun(false);
    Frame(kDt);
    Call(false);
    EXPECT_EQ(calls->QueuedShots(), 1u);
    Frames(20, kDt);

    // The first is destroyed; a third gun comes with the next phase. Both live guns answer.
    first.mortar->ChangeState(WeaponState::Destroyed);
    Gun& third = SideGun(false);
    Frame(kDt);
    const int before2 = second.shots, before3 = third.shots;
    Call(false);
    EXPECT_EQ(calls->QueuedShots(), 2u);
    Frames(20, kDt);
    EXPECT_EQ(second.shots, before2 + 1);
    EXPECT_EQ(third.shots, before3 + 1);
    EXPECT_EQ(calls->AvailableArtillery().size(), 2u);
}

// ---- the enemy's timed calls -------------------------------------------------------------------

class EnemyCallTest : public ArtilleryTest {
protected:
    static constexpr float kDt = 1.0f / 64.0f;

    Ctl::EnemyCallArtilleryCommand* MakeCommand(float startDelay, float interval, float jitter) {
        auto* go = Eng::GameObject::Create("EnemyCall");
        go->SetActive(false);
        auto* c = go->AddComponent<Ctl::EnemyCallArtilleryCommand>();
        c->entityDataSO = registry;
        c->startDelay = startDelay;
        c->intervalSeconds = interval;
        c->randomJitter = jitter;
        go->SetActive(true);
        return c;
    }
    // A soldier the player picks: only its transform matters here.
    ArmyController* Soldier(Eng::Vec3 at) {
        auto* go = Eng::GameObject::Create("Soldier");
        go->SetActive(false);
        go->transform().SetPosition(at);
        return go->AddComponent<ArmyController>();
    }
};

TEST_F(EnemyCallTest, WaitsTheStartDelayAndATargetThenCallsAtTheIntervalNeverUnderFiftyMilliseconds) {
    struct Case {
        float interval, jitter, draw;
    };
    for (const Case& c : {Case{0.01f, 0.0f, 0.0f}, Case{0.01f, 1.0f, -1.0f}, Case{0.01f, 1.0f, -0.2f}}) {
        Heard<Ctl::CallArtilleryPayload> heard;
        random->floatValue = c.draw;
        random->floatCalls.clear();
        auto* command = MakeCommand(0.25f, c.interval, c.jitter);
        Frames(32, kDt); // 0.5 s: the delay is over, but nobody is picked yet
        EXPECT_TRUE(heard.payloads.empty());
        EXPECT_LE(command->Timer(), 0.0f);

        ArmyController* soldier = Soldier({-7.0f, 1.5f, 0.0f});
        MorvaPipe::Publish(PickCharacterPayload{soldier});
        MorvaPipe::Publish(PickCharacterPayload{}); // a pick of nobody keeps the target
        const int start = Eng::Time::frameCount();
        Frames(13, kDt);
        ASSERT_EQ(heard.payloads.size(), 4u) << c.jitter; // frames 1, 5, 9, 13: 0.05 s is 3.2 frames
        EXPECT_EQ(heard.frames[0], start + 1);
        EXPECT_EQ(heard.frames[1], start + 5);
        EXPECT_FLOAT_EQ(heard.payloads[0].Position.x, -7.0f);
        EXPECT_FLOAT_EQ(heard.payloads[0].Position.y, 1.5f);
        EXPECT_FALSE(heard.payloads[0].IsAlly);
        if (c.jitter > 0.0f) EXPECT_EQ(random->floatCalls.back(), (std::pair<float, float>{-1.0f, 1.0f}));
        else EXPECT_TRUE(random->floatCalls.empty());
        Eng::Object::Destroy(&command->gameObject());
        Frame(kDt);
    }
}

TEST_F(EnemyCallTest, SetIntervalSecondsAndAPausedTimerHoldTheCalls) {
    Heard<Ctl::CallArtilleryPayload> heard;
    auto* command = MakeCommand(0.0f, 3.0f, 0.0f);
    MorvaPipe::Publish(PickCharacterPayload{Soldier({1.0f, 0.0f, 0.0f})});
    command->SetIntervalSeconds(1.0f, 0.5f);
    EXPECT_FLOAT_EQ(command->intervalSeconds, 1.0f);
    EXPECT_FLOAT_EQ(command->startDelay, 0.5f);
    EXPECT_FLOAT_EQ(command->Timer(), 0.5f);
    command->SetIntervalSeconds(1.0f, -2.0f);
    EXPECT_FLOAT_EQ(command->Timer(), 0.0f);

    command->enabledAutoCall = false;
    Frames(64, kDt);
    EXPECT_TRUE(heard.payloads.empty());
    command->enabledAutoCall = true;
    Frames(64 * 3, kDt); // 3 s at an interval of 1 s
    EXPECT_EQ(heard.payloads.size(), 3u);
}

// ---- the player's calls ------------------------------------------------------------------------

class PlayerCallTest : public ArtilleryTest {
protected:
    void SetUp() override {
        ArtilleryTest::SetUp();
        auto* hud = Eng::GameObject::Create("CallArtillery");
        hud->SetActive(false);
        view = hud->AddComponent<Ctl::CallArtilleryView>();
        view->callArtilleryButton = Eng::GameObject::Create("Call", &hud->transform())->AddComponent<Eng::Button>();
        view->acceptButton = Eng::GameObject::Create("Accept", &hud->transform())->AddComponent<Eng::Button>();
        view->cancelButton = Eng::GameObject::Create("Cancel", &hud->transform())->AddComponent<Eng::Button>();
        panel = Eng::GameObject::Create("Confirm", &hud->transform());
        panel->SetActive(false);
        view->view = panel;
        view->callCountText = Eng::GameObject::Create("Count", &hud->transform())->AddComponent<Eng::Text>();
        // The accept and cancel buttons sit in the panel in the scene; here they stay pressable.
        hud->SetActive(true);

        auto* enemies = Eng::GameObject::Create("Enemies");
        enemyManager = enemies->AddComponent<MorvaGames::Ingame::GameCharacter::ArmyEnemyManager>();
        command = Eng::GameObject::Create("AllyCall")->AddComponent<Ctl::AllyCallArtilleryCommand>();
        command->armyEnemyManager = enemyManager;
        Frame();
    }
    Ctl::CallArtilleryView* view = nullptr;
    Eng::GameObject* panel = nullptr;
    MorvaGames::Ingame::GameCharacter::ArmyEnemyManager* enemyManager = nullptr;
    Ctl::AllyCallArtilleryCommand* command = nullptr;
};

TEST_F(PlayerCallTest, TenConfirmedCallsGoToTheEnemyPostThenTheButtonIsSpent) {
    auto* post = Eng::GameObject::Create("Post");
    post->transform().SetPosition({40.0f, 2.0f, 0.0f});
    enemyManager->commandPosition = &post->transform();
    Heard<Ctl::CallArtilleryPayload> calls;
    EXPECT_EQ(view->callCountText->text(), "10");

    // Cancel spends nothing.
    view->callArtilleryButton->Press();
    EXPECT_TRUE(panel->activeSelf());
    view->cancelButton->Press();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(calls.payloads.empty());
    EXPECT_EQ(view->CurrentCallCount(), 10);

    for (int i = 0; i < 10; ++i) {
        view->callArtilleryButton->Press();
        ASSERT_TRUE(panel->activeSelf()) << i;
        view->acceptButton->Press();
        EXPECT_FALSE(panel->activeSelf());
    }
    ASSERT_EQ(calls.payloads.size(), 10u);
    EXPECT_TRUE(calls.payloads.back().IsAlly);
    EXPECT_FLOAT_EQ(calls.payloads.back().Position.x, 40.0f);
    EXPECT_EQ(view->callCountText->text(), "0");
    EXPECT_FALSE(view->callArtilleryButton->interactable());

    view->OnCallArtilleryClicked(); // the eleventh call does not open the confirmation
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(PlayerCallTest, AConfirmationWithNoEnemyPositionCallsNothing) {
    Heard<Ctl::CallArtilleryPayload> calls;
    view->callArtilleryButton->Press();
    view->acceptButton->Press();
    EXPECT_TRUE(calls.payloads.empty());
    EXPECT_EQ(view->CurrentCallCount(), 9); // the call is still spent
}

// ---- the call banner ---------------------------------------------------------------------------

TEST_F(ArtilleryTest, CallBannersBlinkOneAfterAnotherTheFirstHoldingShortWhileAnotherWaits) {
    auto* go = Eng::GameObject::Create("CallBanner");
    go->SetActive(false);
    auto* banner = go->AddComponent<Ctl::CallArtilleryEventView>();
    auto* group = go->AddComponent<Eng::CanvasGroup>();
    group->SetAlpha(0.0f);
    banner->toastView = group;
    banner->txtContent = Eng::GameObject::Create("Text", &go->transform())->AddComponent<Eng::Text>();
    banner->imgBackground = Eng::GameObject::Create("Back", &go->transform())->AddComponent<Eng::Image>();
    banner->colorAlly = Eng::Color::green();
    banner->colorEnemy = Eng::Color::red();
    go->SetActive(true);
    Frame();

    MorvaPipe::Publish(Ctl::CallArtilleryPayload{{}, true});
    MorvaPipe::Publish(Ctl::CallArtilleryPayload{{}, false});
    EXPECT_NE(banner->txtContent->text().find("ally_artillery_alert"), std::string::npos);
    EXPECT_EQ(banner->imgBackground->color(), Eng::Color::green());
    EXPECT_EQ(banner->Waiting(), 1u);

    // alpha over time (s): the blink 1 / 0.5 / 1 / 0.5 / 1 ends at 1.4 s.
    const float dt = 0.05f;
    auto runTo = [&](float& t, float until) {
        while (t + 1e-4f < until) {
            Frame(dt);
            t += dt;
        }
    };
    float t = 0.0f;
    runTo(t, 0.2f);
    EXPECT_NEAR(group->alpha(), 1.0f, 0.05f);
    runTo(t, 0.5f);
    EXPECT_NEAR(group->alpha(), 0.5f, 0.05f);
    runTo(t, 1.8f); // in the short hold
    EXPECT_NEAR(group->alpha(), 1.0f, 0.05f);
    EXPECT_NE(banner->txtContent->text().find("ally_artillery_alert"), std::string::npos);
    runTo(t, 2.3f); // 0.5 s hold, 0.2 s fade: the second banner began at 2.1 s
    EXPECT_NE(banner->txtContent->text().find("enemy_artillery_alert"), std::string::npos);
    EXPECT_EQ(banner->imgBackground->color(), Eng::Color::red());
    runTo(t, 5.4f); // alone now: the full 2 s hold, from 3.5 s to 5.5 s
    EXPECT_NEAR(group->alpha(), 1.0f, 0.05f);
    EXPECT_TRUE(banner->IsProcessing());
    runTo(t, 5.9f);
    EXPECT_NEAR(group->alpha(), 0.0f, 1e-3f);
    EXPECT_FALSE(banner->IsProcessing());
}


// The short hold is chosen when the hold begins: a call that arrives during the blink shortens
// the banner's hold, one that arrives once it holds does not.
TEST_F(ArtilleryTest, TheShortHoldIsChosenWhenTheHoldBegins) {
    struct Case {
        float secondAt;     // when the second call comes (the blink ends at 1.4 s)
        float secondBanner; // when the second banner starts
    };
    for (const Case c : {Case{1.0f, 2.1f}, Case{1.6f, 3.6f}}) {
        SCOPED_TRACE(c.secondAt);
        auto* go = Eng::GameObject::Create("CallBanner");
        go->SetActive(false);
        auto* banner = go->AddComponent<Ctl::CallArtilleryEventView>();
        auto* group = go->AddComponent<Eng::CanvasGroup>();
        group->SetAlpha(0.0f);
        banner->toastView = group;
        banner->txtContent = Eng::GameObject::Create("Text", &go->transform())->AddComponent<Eng::Text>();
        go->SetActive(true);
        Frame();
        const float dt = 0.05f;
        float t = 0.0f;
        auto runTo = [&](float until) {
            while (t + 1e-4f < until) {
                Frame(dt);
                t += dt;
            }
        };
        MorvaPipe::Publish(Ctl::CallArtilleryPayload{{}, true});
        runTo(c.secondAt);
        MorvaPipe::Publish(Ctl::CallArtilleryPayload{{}, false});
        runTo(c.secondBanner - 0.1f);
        EXPECT_NE(banner->txtContent->text().find("ally_artillery_alert"), std::string::npos);
        runTo(c.secondBanner + 0.1f);
        EXPECT_NE(banner->txtContent->text().find("enemy_artillery_alert"), std::string::npos);
        runTo(8.0f);
        EXPECT_FALSE(banner->IsProcessing());
        Eng::Destroy(go);
        Frame();
    }
}

} // namespace
