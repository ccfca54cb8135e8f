// Soldiers: the state machine and its clip switching with the exact logs, gun-driven postures,
// running and jumping on real ground, death and what it hands on, picking, swapping control
// between allies, the enemy's last soldier and the play freeze.
#include "src/battle/ammunition/WeaponPayloads.h"
#include "src/battle/camera/CameraTrackingPayload.h"
#include "src/battle/characters/ArmyAllyManager.h"
#include "src/battle/characters/ArmyEnemyManager.h"
#include "src/battle/characters/CharacterControlState.h"
#include "src/battle/control/GameState.h"
#include "tests/support/SoldierFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace SoldierTesting;
using Ammo::WeaponState;
using MorvaMessage::MorvaPipe;

using SoldiersTest = SoldierTest;

// The handler reads CurrentState() while it runs, so each entry records what was still stored when
// the event fired. Five SetState calls leave two entries: the repeated Sit is dropped, and once
// Flag is stored neither Idle nor Died raises an event or replaces it.
TEST_F(SoldiersTest, StateChangesRaiseBeforeStoringAndDiedAndFlagAreFinal) {
    auto* go = Eng::GameObject::Create("States");
    auto* states = go->AddComponent<GC::ArmyStateController>();
    std::vector<std::string> seen;
    states->OnStateChangedAction += [&](ArmyState from, ArmyState to) {
        seen.push_back(std::string(GC::ArmyStateName(from)) + ">" + GC::ArmyStateName(to) + " stored " +
                       GC::ArmyStateName(states->CurrentState()));
    };
    states->SetState(ArmyState::Sit);
    states->SetState(ArmyState::Sit); // the same state: nothing
    states->SetState(ArmyState::Flag);
    states->SetState(ArmyState::Idle);
    states->SetState(ArmyState::Died);
    EXPECT_EQ(seen, (std::vector<std::string>{"Idle>Sit stored Idle", "Sit>Flag stored Sit"}));
    EXPECT_EQ(states->CurrentState(), ArmyState::Flag);
}

TEST_F(SoldiersTest, AnimatorPlaysThePostureOrItsVariantAndWarnsExactlyForMissingClips) {
    auto* go = Eng::GameObject::Create("Body");
    // The object stays inactive until its references and clip lists are filled, so the animator
    // finds them set when it is activated.
    go->SetActive(false);
    auto* states = go->AddComponent<GC::ArmyStateController>();
    auto* player = go->AddComponent<Eng::AnimationPlayer>();
    auto* animator = go->AddComponent<GC::ArmyAnimator>();
    animator->animator = player;
    animator->stateController = states;
    // Idle has a clip, while Sit has an entry whose clip is null; entering Sit therefore warns and
    // leaves the previous clip playing.
    animator->baseClips = {{ArmyState::Idle, Clip("Idle")}, {ArmyState::Sit, nullptr}};
    // Each entry holds the state, its standing clip and its sitting clip. Throw has both, Run
    // lacks the sitting one, Jump has neither and Put is left out of the list, so each way a
    // lookup can come up short is covered once.
    animator->actionVariants = {{ArmyState::Throw, Clip("Throw"), Clip("Throw_sit")},
                                {ArmyState::Run, Clip("Run"), nullptr},
                                {ArmyState::Jump, nullptr, nullptr}};
    go->SetActive(true);
    struct Step {
        ArmyState state;
        const char* clip; // playing afterwards
        const char* warning;
    } steps[] = {
        {ArmyState::Throw, "Throw", nullptr},
        {ArmyState::Sit, "Throw", "[ArmyAnimator] Missing base clip for Sit"},
        {ArmyState::Throw, "Throw_sit", nullptr}, // the sitting variant
        {ArmyState::Run, "Run", "[ArmyAnimator] Missing variants for Run"},
        {ArmyState::Jump, "Run", "[ArmyAnimator] Missing both variants for Jump"},
        {ArmyState::Put, "Run", "[ArmyAnimator] No variants defined for action state Put"},
        {ArmyState::Idle, "Idle", nullptr},
    };
    // Holds the state left by the previous step, for the exact "from -> to" log text. No
    // transition occurs twice in the table, so a count of 1 over the whole log is enough.
    ArmyState before = ArmyState::Idle;
    for (auto& s : steps) {
        // The total is taken before the change, so a step that expects no warning can show that it
        // added none of any kind.
        const int warnings = log.Count(Eng::LogType::Warning);
        states->SetState(s.state);
        EXPECT_EQ(states->CurrentState(), s.state); // a missing clip never blocks the state
        // Asserted rather than expected, because the next line dereferences the clip.
        ASSERT_NE(player->CurrentClip(), nullptr);
        EXPECT_EQ(player->CurrentClip()->name(), s.clip) << GC::ArmyStateName(s.state);
        EXPECT_EQ(log.CountContaining(std::string("[ArmyAnimator] State changed: ") + GC::ArmyStateName(before) +
                                      " -> " + GC::ArmyStateName(s.state)),
                  1);
        if (s.warning) EXPECT_EQ(log.CountContaining(s.warning), 1);
        else EXPECT_EQ(log.Count(Eng::LogType::Warning), warnings);
        before = s.state;
    }
    // The posture is still Sit here, so Jump first misses its sitting variant and then the
    // standing one as well. These are two separate warnings, since the "both" text does not
    // contain this one; the loop checked only the second.
    EXPECT_EQ(log.CountContaining("Missing variants for Jump"), 1); // then "both"
}

TEST_F(SoldiersTest, ThrowHoldsTheSoldierStillAndReloadLetsItGoOn) {
    SoldierParts s = BuildSoldier(true);
    Frames(5);
    EXPECT_EQ(s.army->CurrentState(), ArmyState::Sit); // a fresh soldier sits
    EXPECT_EQ(s.player->CurrentClip(), Clip("Sit"));
    // A move is ordered first, so the zero velocity below shows the throw overriding it and not a
    // soldier who was never told to walk.
    s.army->Movement()->Moving(1.0f);
    s.grenade->Using();
    // No frame runs between Using() and these checks: the gun's state change reaches the body, the
    // clip and the movement flags inside the call.
    EXPECT_EQ(s.army->CurrentState(), ArmyState::Throw);
    EXPECT_EQ(s.player->CurrentClip(), Clip("Throw_sit"));
    EXPECT_FALSE(s.army->Movement()->canMove);
    EXPECT_FALSE(s.army->Movement()->canRotate);
    EXPECT_FLOAT_EQ(s.body->velocity().x, 0.0f);
    Frame(); // the throw's next update: an empty magazine reloads
    EXPECT_EQ(s.grenade->State(), WeaponState::Reloading);
    // Ending the throw gives back the posture held before it, here Sit and not Idle, and releases
    // the movement again.
    EXPECT_EQ(s.army->CurrentState(), ArmyState::Sit);
    EXPECT_TRUE(s.army->Movement()->canMove);
    // A gun without an action state does not drive the body.
    s.rifle->Using();
    EXPECT_EQ(s.army->CurrentState(), ArmyState::Sit);
}

TEST_F(SoldiersTest, RunAndJumpFollowTheGroundAndTheLandingReturnsToThePosture) {
    SoldierParts s = BuildSoldier(true);
    Frames(5);
    s.army->Jump(); // sitting: stands up instead
    EXPECT_EQ(s.army->CurrentState(), ArmyState::Idle);
    EXPECT_TRUE(s.army->Movement()->IsGrounding());
    s.army->Movement()->Moving(1.0f);
    Frames(2);
    EXPECT_EQ(s.army->CurrentState(), ArmyState::Run);
    s.army->Jump();
    EXPECT_EQ(s.army->CurrentState(), ArmyState::Jump);
    Frames(5);
    EXPECT_EQ(s.army->CurrentState(), ArmyState::Jump); // moving in the air keeps Jump
    // The limit of 200 frames keeps a soldier who never lands from hanging the test; the check
    // after the loop would then still find Jump and fail.
    int frames = 0;
    while (!s.army->Movement()->IsGrounding() && frames++ < 200) Frame();
    // The loop stops on the very frame that grounds the soldier. Idle can be seen only there,
    // because with the move still ordered the next frame goes back to Run.
    EXPECT_EQ(s.army->CurrentState(), ArmyState::Idle); // landed: the posture first
    Frame();
    EXPECT_EQ(s.army->CurrentState(), ArmyState::Run); // still moving on the ground
    s.army->Movement()->Moving(0.0f);
    Frames(2);
    EXPECT_EQ(s.army->CurrentState(), ArmyState::Idle);
}

TEST_F(SoldiersTest, DeathDestroysTheGunsFirstAndHandsOnTheSteeredSoldier) {
    SoldierParts s = BuildSoldier(true);
    auto* stick = Eng::GameObject::Create("Stick")->AddComponent<MorvaGames::InputControl::JoystickBase>();
    // A soldier with a joystick counts as the one being steered, and that is what makes his death
    // ask for a swap.
    s.army->SetJoystick(stick);
    Frames(5);
    std::vector<std::string> order;
    s.rifle->OnChangeState += [&](WeaponState w) {
        if (w == WeaponState::Destroyed) order.push_back("rifle destroyed");
    };
    s.army->armyStateController->OnStateChangedAction += [&](ArmyState, ArmyState to) {
        order.push_back(std::string("state ") + GC::ArmyStateName(to));
    };
    Heard<GC::SwapAllyPayload> swaps;
    Heard<Ammo::ShotDownPayload> reports;
    // This second subscriber writes into the shared list, which places the report among the other
    // events; Heard only collects payloads and cannot show their order.
    auto report = MorvaPipe::Subscriber<Ammo::ShotDownPayload>(
        MorvaMessage::Handler<Ammo::ShotDownPayload>([&](Ammo::ShotDownPayload) { order.push_back("report"); }));
    // One hit of 500 kills, and everything checked below happens inside this call, without a frame
    // in between.
    s.life->OnDamage(500);
    report->Dispose();
    EXPECT_EQ(order, (std::vector<std::string>{"rifle destroyed", "state Died", "report"}));
    EXPECT_EQ(s.grenade->State(), WeaponState::Destroyed);
    ASSERT_EQ(swaps.payloads.size(), 1u);
    EXPECT_EQ(swaps.payloads[0].OldAlly.get(), s.army);
    EXPECT_TRUE(swaps.payloads[0].IsSwapToNext);
    ASSERT_EQ(reports.payloads.size(), 1u);
    EXPECT_EQ(reports.payloads[0].IDInventory, 1000);
    EXPECT_EQ(s.body->bodyType(), Eng::RigidbodyType2D::Static); // died on the ground
    EXPECT_FALSE(s.army->moveCollider->enabled());
    // Orders given after death are ignored, because Died accepts no further state.
    s.army->SitDown();
    s.army->Jump();
    EXPECT_EQ(s.army->CurrentState(), ArmyState::Died);
    // Both handlers hold a reference to the local list, while the rifle and the soldier are still
    // there when the test returns. A later event would otherwise write into a dead variable.
    s.rifle->OnChangeState.RemoveAllListeners();
    s.army->armyStateController->OnStateChangedAction.RemoveAllListeners();
}

TEST_F(SoldiersTest, DyingInTheAirLiesDownOnLanding) {
    SoldierParts s = BuildSoldier(true);
    Frames(5);
    // The first call only stands the sitting soldier up; the second one leaves the ground.
    s.army->Jump();
    s.army->Jump();
    Frames(3);
    // Without this the test could pass for the wrong reason: a soldier killed on the ground turns
    // static at once.
    ASSERT_FALSE(s.army->Movement()->IsGrounding());
    s.life->OnDamage(500);
    // The body has to stay dynamic while in the air, since a static body would not fall and the
    // corpse would hang there.
    EXPECT_EQ(s.body->bodyType(), Eng::RigidbodyType2D::Dynamic);
    for (int i = 0; i < 200 && !s.army->Movement()->IsGrounding(); ++i) Frame();
    EXPECT_EQ(s.body->bodyType(), Eng::RigidbodyType2D::Static);
    EXPECT_EQ(s.army->CurrentState(), ArmyState::Died);
}

// Three allies made from one template by a single manager, standing at x = 0, 2 and 4. They are
// stored in creation order, so the tests can name a soldier by his index.
class AlliesTest : public SoldierTest {
protected:
    void SetUp() override {
        SoldierTest::SetUp();
        tpl = BuildSoldier(false);
        auto* go = Eng::GameObject::Create("Allies");
        manager = go->AddComponent<GC::ArmyAllyManager>();
        manager->OutOfAlly += [this] { ++outOfAlly; };
        for (int i = 0; i < 3; ++i) allies.push_back(PartsOf(manager->InstantiateAlly(*tpl.army, {i * 2.0f, 0.5f, 0})));
        Frames(3);
    }
    // Turns the latest pick into an index: -1 means nothing was published, -2 that the picked army
    // is none of the three, a null one included.
    int Picked(const Heard<GC::PickCharacterPayload>& picks) {
        if (picks.payloads.empty()) return -1;
        for (int i = 0; i < 3; ++i)
            if (picks.payloads.back().Army.get() == allies[i].army) return i;
        return -2;
    }
    SoldierParts tpl;
    GC::ArmyAllyManager* manager = nullptr;
    std::vector<SoldierParts> allies;
    int outOfAlly = 0;
};

TEST_F(AlliesTest, SwapSkipsTheDeadWrapsAroundAndNeverLosesWhileTheOldAllyLives) {
    EXPECT_EQ(allies[2].army->armyId, 2);
    EXPECT_EQ(allies[1].army->transform().position().x, 2.0f);
    allies[1].life->OnDamage(500);
    // With soldier 1 dead, going next from 0 passes over him to 2, and next from 2 wraps to 0.
    // Going back from 0 wraps to 2, and back from 2 passes over 1 to 0.
    struct Case {
        int from;
        bool next;
        int picked;
    } cases[] = {{0, true, 2}, {2, true, 0}, {0, false, 2}, {2, false, 0}};
    for (auto& c : cases) {
        // A new listener for each case, so a swap that picks nobody gives -1 and not the answer of
        // the case before.
        Heard<GC::PickCharacterPayload> picks;
        MorvaPipe::Publish(GC::SwapAllyPayload{allies[c.from].army, c.next});
        EXPECT_EQ(Picked(picks), c.picked) << c.from << (c.next ? " next" : " previous");
    }
    MorvaPipe::Publish(GC::SwapAllyPayload{nullptr, true}); // no old ally: nothing
    allies[2].life->OnDamage(500);
    {
        // The buttons with no one else alive: nothing happens, the battle goes on.
        Heard<GC::PickCharacterPayload> picks;
        MorvaPipe::Publish(GC::SwapAllyPayload{allies[0].army, true});
        EXPECT_TRUE(picks.payloads.empty());
        EXPECT_EQ(outOfAlly, 0);
    }
    // The last steered soldier falls: out of allies, once.
    allies[0].army->SetJoystick(Eng::GameObject::Create("Stick")->AddComponent<MorvaGames::InputControl::JoystickBase>());
    // The death itself sends the swap request, as this soldier has a joystick. No one else is
    // alive and now the old ally is dead too, which is the difference from the button case above.
    allies[0].life->OnDamage(500);
    EXPECT_EQ(outOfAlly, 1);
}

TEST_F(AlliesTest, PickShowsTheMarkerAndHitColliderOfThePickedSoldierOnly) {
    EXPECT_FALSE(allies[0].army->hitCollider->enabled()); // off from wake
    Heard<MorvaGames::CameraBehaviours::CameraTrackingPayload> camera;
    MorvaPipe::Publish(GC::PickCharacterPayload{allies[1].army});
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(allies[i].army->pickMarker->activeSelf(), i == 1);
        EXPECT_EQ(allies[i].army->hitCollider->enabled(), i == 1);
    }
    // One pick gives one camera request, although it sets the marker and collider of three
    // soldiers.
    ASSERT_EQ(camera.payloads.size(), 1u);
    EXPECT_EQ(camera.payloads[0].Target.get(), &allies[1].army->transform());
    EXPECT_FALSE(camera.payloads[0].IsReleaseWhenSnap);
    EXPECT_EQ(camera.payloads[0].OffsetType, MorvaGames::CameraBehaviours::CameraOffsetType::LeftMiddle);
    MorvaPipe::Publish(GC::PickCharacterPayload{nullptr});
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(allies[i].army->hitCollider->enabled());

    // Re-tracking picks the first living soldier the player steers.
    auto* stick = Eng::GameObject::Create("Stick")->AddComponent<MorvaGames::InputControl::JoystickBase>();
    // Soldiers 0 and 1 are alive and come earlier in the list but have no joystick, so an answer
    // of 2 shows that steering decides.
    allies[2].army->SetJoystick(stick);
    Heard<GC::PickCharacterPayload> picks;
    MorvaPipe::Publish(GC::TrackingAllyPlayerControllingPayload{});
    EXPECT_EQ(Picked(picks), 2);
}

TEST_F(SoldiersTest, LastEnemyDeathRaisesOutOfEnemyOnceAndTheLeftmostPositionIsOptional) {
    SoldierParts tpl = BuildSoldier(false);
    auto* go = Eng::GameObject::Create("Enemies");
    auto* enemies = go->AddComponent<GC::ArmyEnemyManager>();
    int out = 0;
    enemies->OutOfEnemy += [&] { ++out; };
    EXPECT_FALSE(enemies->GetLowestXPositionEnemy().has_value()); // no post, no soldier
    auto a = PartsOf(enemies->InstantiateEnemy(*tpl.army, {30, 0.5f, 0}));
    // Two enemies share x = 20, so both must fall before the lowest position can change.
    auto b = PartsOf(enemies->InstantiateEnemy(*tpl.army, {20, 0.5f, 0}));
    auto c = PartsOf(enemies->InstantiateEnemy(*tpl.army, {20, 0.5f, 0}));
    EXPECT_EQ(enemies->GetLowestXPositionEnemy()->x, 20.0f);
    auto* post = Eng::GameObject::Create("Post");
    // The post stands between the two groups: at first the lowest is min(20, 25) = 20, and with
    // only the soldier at 30 left it is min(30, 25) = 25.
    post->transform().SetPosition({25, 0, 0});
    enemies->commandPosition = &post->transform();
    EXPECT_EQ(enemies->GetLowestXPositionEnemy()->x, 20.0f);
    b.life->OnDamage(500);
    c.life->OnDamage(500);
    EXPECT_EQ(enemies->GetLowestXPositionEnemy()->x, 25.0f); // the dead do not count
    EXPECT_EQ(out, 0);
    a.life->OnDamage(500);
    EXPECT_EQ(out, 1);
    // The dead leave the list at once, without waiting for a frame.
    EXPECT_TRUE(enemies->Enemies().empty());
}

TEST_F(SoldiersTest, SoldiersMoveAndTurnOnlyWhilePlaying) {
    SoldierParts s = BuildSoldier(true);
    auto* freeze = s.army->gameObject().AddComponent<GC::CharacterControlState>();
    // The movement must be assigned before the first game state is published, since the freeze
    // acts through this reference.
    freeze->entity2DMovement = s.army->entity2DHorizontalMovement;
    Frames(3);
    using MorvaGames::EntitySystem::GameState;
    using MorvaGames::EntitySystem::GameStatePayload;
    MorvaPipe::Publish(GameStatePayload{GameState::Playing});
    EXPECT_TRUE(s.army->Movement()->canMove);
    s.army->Movement()->Moving(1.0f);
    // Leaving Playing clears both flags and stops the body within the publish; no frame is needed.
    MorvaPipe::Publish(GameStatePayload{GameState::Win});
    EXPECT_FALSE(s.army->Movement()->canMove);
    EXPECT_FALSE(s.army->Movement()->canRotate);
    EXPECT_FLOAT_EQ(s.body->velocity().x, 0.0f);
    Eng::Object::Destroy(&s.army->gameObject());
    // The frame lets the destruction take effect, so the next publish meets a soldier who is
    // really gone.
    Frame();
    MorvaPipe::Publish(GameStatePayload{GameState::Playing}); // unsubscribed with it: no crash
}

} // namespace
