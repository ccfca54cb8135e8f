// Soldier AI: the allies' column (leader choice, closing up, obstacles, separation with its
// half-to-even rounding), reload sitting, ducking with its hold, the enemy pairs and their fire,
// the bunker gunner, and the graph actions with the allies' graph file.
#include "src/battle/characters/AllyAgentController.h"
#include "src/battle/characters/CharacterControlState.h"
#include "src/battle/characters/DodgeAgentController.h"
#include "src/battle/characters/EnemyAgentController.h"
#include "src/battle/characters/EnemyBonkeAgentController.h"
#include "src/battle/characters/SoldierGraphNodes.h"
#include "src/game_data/records/CatalogueLoader.h"
#include "tests/support/SoldierFixture.h"

#include "engine/bgraph/BehaviourGraphAgent.h"
#include "engine/platform/Random.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

using namespace SoldierTesting;
using Ammo::WeaponState;
using Content::BattleLayers::Bit;
using MorvaMessage::MorvaPipe;
namespace Layers = Content::BattleLayers;

// Answers Value() from a script.
class ScriptedRandom : public Eng::RandomService {
public:
    ScriptedRandom() : RandomService(1) {}
    std::deque<float> values;
    float Value() override {
        float v = values.empty() ? 0.0f : values.front();
        if (!values.empty()) values.pop_front();
        return v;
    }
};

class SoldierAiTest : public SoldierTest {
protected:
    void TearDown() override { Eng::Random::ResetService(); }

    SoldierParts Ally(float x) {
        return BuildSoldier(true, {x, 0.5f, 0}, [&](Eng::GameObject& go, SoldierParts& p) {
            auto* agent = go.AddComponent<GC::AllyAgentController>();
            agent->entityDataSO = registry;
            agent->armyController = p.army;
            agent->horizontalMovement = p.army->entity2DHorizontalMovement;
            agent->lifeArmyController = p.life;
            agent->armyStateController = p.army->armyStateController;
            agent->obstacleLayerMask = Bit(Layers::Obstacle);
        });
    }
    static GC::AllyAgentController* AgentOf(const SoldierParts& p) {
        return p.army->GetComponent<GC::AllyAgentController>();
    }
    SoldierParts Enemy(float x) {
        return BuildSoldier(true, {x, 0.5f, 0}, [&](Eng::GameObject& go, SoldierParts& p) {
            go.SetLayer(Layers::EnemyUnit);
            auto* agent = go.AddComponent<GC::EnemyAgentController>();
            agent->entityDataSO = registry;
            agent->armyController = p.army;
            agent->armyStateController = p.army->armyStateController;
            agent->horizontalMovement = p.army->entity2DHorizontalMovement;
            agent->lifeArmyController = p.life;
            agent->grenadeWeaponController = p.army->weaponAnimController[1].weaponController;
            agent->enemyLayerMask = Bit(Layers::AllyUnit);
            agent->bodyTransform = p.army->Movement()->graphicRotate;
        });
    }
    static GC::EnemyAgentController* EnemyOf(const SoldierParts& p) {
        return p.army->GetComponent<GC::EnemyAgentController>();
    }
    // A static target (or obstacle) box on a layer.
    Eng::GameObject* Box(float x, int layer, bool trigger = false) {
        auto* go = Eng::GameObject::Create("Box");
        go->SetLayer(layer);
        go->transform().SetPosition({x, 0.5f, 0});
        auto* box = go->AddComponent<Eng::BoxCollider2D>();
        box->SetSize({0.5f, 1.0f});
        box->SetIsTrigger(trigger);
        return go;
    }
    float Vx(const SoldierParts& p) { return p.body->velocity().x; }
};

TEST_F(SoldierAiTest, AlliesCloseUpStopAtObstaclesAndKeepApartRoundingHalfToEven) {
    struct Case {
        const char* name;
        std::vector<float> followers; // x of each follower
        bool obstacle;
        std::vector<float> expected; // velocity x of each follower
    } cases[] = {
        {"12 behind runs", {-12}, false, {3}},
        {"8 behind runs", {-8}, false, {3}},
        {"8 behind with an obstacle stops", {-8}, true, {0}},
        {"0.5 apart: the rear stops, the front runs", {-6.5f, -6.0f}, false, {0, 3}},
    };
    // Each case stands 100 m from the next, beyond any agent's vision.
    struct Built {
        SoldierParts leader;
        std::vector<SoldierParts> followers;
    };
    std::vector<Built> built;
    float offset = 0.0f;
    for (auto& c : cases) {
        Built b;
        b.leader = Ally(offset);
        for (float x : c.followers) b.followers.push_back(Ally(offset + x));
        if (c.obstacle) Box(offset + c.followers[0] + 1.5f, Layers::Obstacle);
        built.push_back(std::move(b));
        offset += 100.0f;
    }
    Frames(2);
    for (size_t k = 0; k < built.size(); ++k) {
        SCOPED_TRACE(cases[k].name);
        auto& b = built[k];
        for (size_t i = 0; i < b.followers.size(); ++i) {
            EXPECT_EQ(AgentOf(b.followers[i])->Leader(),
                      AgentOf(i + 1 < b.followers.size() ? b.followers[i + 1] : b.leader));
            EXPECT_NEAR(Vx(b.followers[i]), cases[k].expected[i], 1e-3f) << i;
        }
        EXPECT_NEAR(Vx(b.leader), 0.0f, 1e-3f); // nobody ahead: untouched
    }
}

TEST_F(SoldierAiTest, LeaderIsTheNearestLivingAllyAheadAndAPickMakesTheColumnReform) {
    SoldierParts rear = Ally(0);
    SoldierParts near = Ally(5);
    SoldierParts far = Ally(15);
    SoldierParts behind = Ally(-3);
    Frame();
    EXPECT_EQ(AgentOf(rear)->Leader(), AgentOf(near));
    near.life->OnDamage(500);
    Frame();
    EXPECT_EQ(AgentOf(rear)->Leader(), AgentOf(far)); // the next nearest within 20
    far.life->OnDamage(500);
    rear.army->Movement()->Moving(1.0f);
    Frame();
    EXPECT_EQ(AgentOf(rear)->Leader(), nullptr);
    EXPECT_NEAR(Vx(rear), 3.0f, 1e-3f); // no leader: keeps its speed

    // The player takes the rear soldier: it forgets its leader and others re-form behind it.
    auto* stick = Eng::GameObject::Create("Stick")->AddComponent<MorvaGames::InputControl::JoystickBase>();
    rear.army->SetJoystick(stick);
    MorvaPipe::Publish(GC::PickCharacterPayload{rear.army});
    EXPECT_EQ(AgentOf(behind)->Leader(), nullptr);
    Frame();
    EXPECT_EQ(AgentOf(behind)->Leader(), AgentOf(rear));
    EXPECT_EQ(AgentOf(rear)->Leader(), nullptr);
}

TEST_F(SoldierAiTest, AlliesSitWhileTheirGunReloadsUnlessThePlayerSteersThem) {
    SoldierParts s = Ally(0);
    Frames(2);
    s.army->SetState(ArmyState::Idle);
    s.rifle->ChangeState(WeaponState::Reloading);
    EXPECT_EQ(s.army->CurrentState(), ArmyState::Sit);
    s.rifle->ChangeState(WeaponState::Ready);
    EXPECT_EQ(s.army->CurrentState(), ArmyState::Idle);
    s.army->SetJoystick(Eng::GameObject::Create("Stick")->AddComponent<MorvaGames::InputControl::JoystickBase>());
    s.rifle->ChangeState(WeaponState::Reloading);
    EXPECT_EQ(s.army->CurrentState(), ArmyState::Idle);
}

TEST_F(SoldierAiTest, DuckingTogglesOnAThreatAndStandsUpAfterTheHold) {
    SoldierParts s = BuildSoldier(true, {0, 0.5f, 0}, [&](Eng::GameObject& go, SoldierParts& p) {
        auto* dodge = go.AddComponent<GC::DodgeAgentController>();
        dodge->entityDataSO = registry;
        dodge->armyController = p.army;
        dodge->lifeArmyController = p.life;
        dodge->bulletLayer = Bit(Layers::EnemyProjectile);
    });
    auto* dodge = s.army->GetComponent<GC::DodgeAgentController>();
    Frame();
    // Two toggles at start (the soldier's and the dodge's), then the first clear frame stands
    // it up: the hold starts at infinity.
    EXPECT_EQ(s.army->CurrentState(), ArmyState::Idle);
    EXPECT_FALSE(dodge->isDodging);
    Eng::GameObject* bullet = Box(3, Layers::EnemyProjectile, true);
    Frame();
    EXPECT_EQ(s.army->CurrentState(), ArmyState::Sit);
    Frames(100); // the threat stays: the timer stays at 0
    EXPECT_EQ(dodge->timeSinceLastThreat, 0.0f);
    EXPECT_EQ(s.army->CurrentState(), ArmyState::Sit);
    bullet->SetActive(false);
    Frames(240, 0.02f); // 4.8 s
    EXPECT_EQ(s.army->CurrentState(), ArmyState::Sit);
    Frames(15, 0.02f);
    EXPECT_EQ(s.army->CurrentState(), ArmyState::Idle);
}

TEST_F(SoldierAiTest, EnemiesPairWithTheNearestLivingUnpairedAndTheDrawDecidesWhoShoots) {
    auto random = std::make_shared<ScriptedRandom>();
    Eng::Random::SetService(random);
    SoldierParts a = Enemy(40), dead = Enemy(41), c = Enemy(43), far = Enemy(80);
    Frame();
    dead.life->OnDamage(500);
    random->values = {0.9f};
    EnemyOf(a)->FindAndPair();
    EXPECT_EQ(EnemyOf(a)->Partner(), EnemyOf(c)); // the fallen one is skipped
    EXPECT_EQ(EnemyOf(c)->Partner(), EnemyOf(a));
    EXPECT_EQ(EnemyOf(a)->CurrentState(), GC::AgentState::Shooting);
    EXPECT_EQ(EnemyOf(c)->CurrentState(), GC::AgentState::Crouching);
    // Our reading: a role is only stored; the posture changes by the reload rule alone.
    EXPECT_EQ(c.army->CurrentState(), ArmyState::Sit);
    EXPECT_EQ(a.army->CurrentState(), ArmyState::Sit);
    Frames(60); // the last one finds nobody unpaired
    EXPECT_FALSE(EnemyOf(far)->hasPaired);
    EXPECT_EQ(EnemyOf(far)->CurrentState(), GC::AgentState::Idle);

    // The shooter reloads: it crouches and its partner shoots, in the same call.
    EnemyOf(a)->OnChangeStateWeapon(WeaponState::Reloading);
    EXPECT_EQ(EnemyOf(a)->CurrentState(), GC::AgentState::Crouching);
    EXPECT_EQ(EnemyOf(c)->CurrentState(), GC::AgentState::Shooting);
    // The partner falls: the survivor shoots and never pairs again.
    c.life->OnDamage(500);
    Frame();
    EXPECT_EQ(EnemyOf(a)->CurrentState(), GC::AgentState::Shooting);
    EXPECT_EQ(EnemyOf(a)->Partner(), nullptr);
    EXPECT_TRUE(EnemyOf(a)->hasPaired);

    random->values = {0.2f};
    SoldierParts d = Enemy(100), e = Enemy(101);
    Frame();
    EnemyOf(d)->FindAndPair();
    EXPECT_EQ(EnemyOf(d)->CurrentState(), GC::AgentState::Crouching);
    EXPECT_EQ(EnemyOf(e)->CurrentState(), GC::AgentState::Shooting);
}

TEST_F(SoldierAiTest, ShooterFiresAlongItsFacingAndTurnsToCloseTargets) {
    SoldierParts shooter = Enemy(0);
    SoldierParts mate = Enemy(-30);
    Frame();
    shooter.army->SetState(ArmyState::Idle);
    EnemyOf(shooter)->UpdateState(GC::AgentState::Shooting);
    EnemyOf(shooter)->hasPaired = true; // keep it out of the pairing
    EnemyOf(mate)->hasPaired = true;
    EnemyOf(shooter)->raycastPoint = &shooter.army->transform();
    Eng::GameObject* target = Box(8, Layers::AllyUnit);
    shooter.army->Movement()->Flip(1.0f);
    Frame();
    EXPECT_NE(shooter.rifle->State(), WeaponState::Ready); // fired along the line
    EXPECT_EQ(EnemyOf(shooter)->CurrentTarget(), nullptr); // nothing within 5
    EXPECT_FALSE(shooter.army->Movement()->isRightDir);     // so it faces left again

    // Facing left now: the target behind the line is not fired at.
    Frames(200);
    ASSERT_EQ(shooter.rifle->State(), WeaponState::Ready);
    Frames(3);
    EXPECT_EQ(shooter.rifle->State(), WeaponState::Ready);

    // Close by on the left: it turns to it and fires. Our reading: the close-range circle is
    // centred on the soldier itself, not on the origin of its line of fire.
    auto* muzzle = Eng::GameObject::Create("FarMuzzle", &shooter.army->transform());
    muzzle->transform().SetLocalPosition({6, 0, 0});
    EnemyOf(shooter)->raycastPoint = &muzzle->transform();
    target->transform().SetPosition({-4, 0.5f, 0});
    Frame();
    EXPECT_EQ(EnemyOf(shooter)->CurrentTarget(), &target->transform());
    EXPECT_EQ(EnemyOf(shooter)->GetTargetDirection(), -1.0f);
    EXPECT_NE(shooter.rifle->State(), WeaponState::Ready);
}

TEST_F(SoldierAiTest, BunkerGunnerFiresWhenItsLineOfFireMeetsATarget) {
    SoldierParts gunner = BuildSoldier(true, {0, 0.5f, 0}, [&](Eng::GameObject& go, SoldierParts& p) {
        go.SetLayer(Layers::EnemyUnit);
        auto* bunker = go.AddComponent<GC::EnemyBonkeAgentController>();
        bunker->entityDataSO = registry;
        bunker->armyController = p.army;
        bunker->lifeArmyController = p.life;
        bunker->enemyLayerMask = Bit(Layers::AllyUnit);
        bunker->raycastPoint = &go.transform();
    });
    Frames(3);
    EXPECT_EQ(gunner.rifle->State(), WeaponState::Ready);
    Box(9, Layers::AllyUnit);
    Frame();
    EXPECT_NE(gunner.rifle->State(), WeaponState::Ready);
}

TEST_F(SoldierAiTest, GraphActionsFireLogAndCheckWhoSteers) {
    GC::RegisterSoldierGraphNodes();
    Eng::BGraph::BehaviourGraph::SetLibraryRoot(DefaultContentDataDirectory() / "graphs");
    auto graph = Eng::BGraph::BehaviourGraph::Load("bt_ally_infantry");
    auto agentOn = [&](SoldierParts& p) {
        auto* agent = p.army->gameObject().AddComponent<Eng::BGraph::BehaviourGraphAgent>();
        agent->graph = graph;
        agent->SetVariableValue("Army", Eng::Ref<GC::ArmyController>(p.army));
        agent->SetVariableValue("Weapon", Eng::Ref<Ammo::WeaponController>(p.army->mainWeaponController));
        return agent;
    };
    SoldierParts ai = BuildSoldier(true, {0, 0.5f, 0});
    SoldierParts steered = BuildSoldier(true, {-5, 0.5f, 0});
    steered.army->SetJoystick(Eng::GameObject::Create("Stick")->AddComponent<MorvaGames::InputControl::JoystickBase>());
    agentOn(ai);
    auto* steeredAgent = agentOn(steered);
    Frame();
    EXPECT_EQ(log.CountContaining("Starting action:  for Army: False"), 1);
    EXPECT_EQ(log.CountContaining("Starting action:  for Army: True"), 1);
    EXPECT_EQ(log.CountContaining("AttackEnemyAction"), 1); // only the AI soldier fires
    EXPECT_EQ(ai.rifle->State(), WeaponState::Using);
    EXPECT_EQ(steered.rifle->State(), WeaponState::Ready);
    EXPECT_EQ(steeredAgent->Status(), Eng::BGraph::NodeStatus::Running); // the repeat goes on
    Frames(10); // the steered soldier's check waits out the pause, not logged every frame
    EXPECT_EQ(log.CountContaining("Starting action:  for Army: True"), 1);

    // An empty variable fails the node instead of crashing.
    SoldierParts bare = BuildSoldier(true, {10, 0.5f, 0});
    auto* bareAgent = bare.army->gameObject().AddComponent<Eng::BGraph::BehaviourGraphAgent>();
    bareAgent->graph = Eng::BGraph::BehaviourGraph::Parse(
        R"({"variables": [{"name": "W", "type": "WeaponController"}],
            "root": {"type": "PlayerAttackAction", "vars": {"Weapon": "W"}}})",
        "bare.json");
    Frame();
    EXPECT_EQ(bareAgent->Status(), Eng::BGraph::NodeStatus::Failure);
    EXPECT_EQ(log.CountContaining("PlayerAttackAction"), 0);
}

// Our reading: a soldier's run obeys the play freeze whoever asks for it, so an AI follower
// stands still once the battle is over and runs again only when play resumes.
TEST_F(SoldierAiTest, AFollowerRunsOnlyWhilePlaying) {
    SoldierParts leader = Ally(12);
    SoldierParts follower = Ally(0);
    auto* freeze = follower.army->gameObject().AddComponent<GC::CharacterControlState>();
    freeze->entity2DMovement = follower.army->entity2DHorizontalMovement;
    Frames(2);
    using MorvaGames::EntitySystem::GameState;
    using MorvaGames::EntitySystem::GameStatePayload;
    MorvaMessage::MorvaPipe::Publish(GameStatePayload{GameState::Playing});
    Frames(10);
    EXPECT_NEAR(Vx(follower), 3.0f, 1e-3f);
    for (GameState end : {GameState::Win, GameState::Lose}) {
        MorvaMessage::MorvaPipe::Publish(GameStatePayload{end});
        const float x = follower.army->transform().position().x;
        Frames(25);
        EXPECT_NEAR(Vx(follower), 0.0f, 1e-3f);
        EXPECT_NEAR(follower.army->transform().position().x, x, 1e-3f);
        MorvaMessage::MorvaPipe::Publish(GameStatePayload{GameState::Playing});
        Frames(5);
        EXPECT_NEAR(Vx(follower), 3.0f, 1e-3f);
    }
    EXPECT_NEAR(Vx(leader), 0.0f, 1e-3f);
}

// The soldiers pushing a follower away are looked up among those near it: one that falls pushes
// no more from the next frame, and one that joins the column pushes from its first frame.
TEST_F(SoldierAiTest, OnlyLivingListedAlliesPushAFollowerAway) {
    SoldierParts leader = Ally(0);
    SoldierParts rear = Ally(-6.5f);
    SoldierParts front = Ally(-6.0f);
    Frames(2);
    EXPECT_NEAR(Vx(rear), 0.0f, 1e-3f); // 0.5 behind another: it stands
    front.life->OnDamage(500);
    Frame();
    EXPECT_NEAR(Vx(rear), 3.0f, 1e-3f);
    SoldierParts late = Ally(rear.army->transform().position().x + 0.5f);
    Frames(2);
    EXPECT_NEAR(Vx(rear), 0.0f, 1e-3f);
    EXPECT_NEAR(Vx(late), 3.0f, 1e-3f);
    EXPECT_NEAR(Vx(leader), 0.0f, 1e-3f);
}

} // namespace
