// Weapons: state changes and their order, the machine-gun and mortar cycles frame by frame, the
// launch vector, the aiming maths, the companions, and the weapon templates of the catalogue.
#include "content/battle/BattleContent.h"
#include "content/battle/BattleTuning.h"
#include "src/battle/ammunition/Ballistic.h"
#include "src/battle/ammunition/FakeMortar.h"
#include "src/battle/ammunition/HeadShotRule.h"
#include "src/battle/ammunition/MachineGun.h"
#include "src/battle/ammunition/Mortar.h"
#include "src/battle/ammunition/RotateController.h"
#include "src/battle/ammunition/WeaponReport.h"
#include "src/battle/ammunition/WeaponUsingAlert.h"
#include "src/battle/ammunition/WeaponController.h"
#include "src/battle/ammunition/WeaponPayloads.h"
#include "src/battle/camera/CameraShakePayload.h"
#include "src/battle/camera/CameraTrackingPayload.h"
#include "src/battle/entity_system/EntityDataSO.h"
#include "src/battle/entity_system/LifeCannonController.h"
#include "src/battle/entity_system/UpdateSystemManager.h"
#include "src/core/message/MorvaPipe.h"
#include "src/core/pool/QuonPoolManager.h"
#include "tests/support/EngineFixture.h"

#include "engine/assets/Assets.h"
#include "engine/audio/AudioOutput.h"
#include "engine/physics2d/Physics2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace {

namespace Ammo = MorvaGames::Velk43::Ammunition;
namespace Cam = MorvaGames::CameraBehaviours;
using Ammo::WeaponState;
using MorvaMessage::MorvaPipe;

// Records every payload of T published while it lives.
template <class T>
struct BusRecorder {
    // The subscription captures this recorder by address, so the handle has to be disposed while
    // the vector still exists; the destructor does it. Payloads published before construction are
    // missed, which is why the tests declare a recorder after the setup and just before the action
    // they check.
    std::vector<T> payloads;
    std::shared_ptr<MorvaMessage::IDisposable> handle;
    BusRecorder() {
        handle = MorvaPipe::Subscriber<T>(MorvaMessage::Handler<T>([this](T p) { payloads.push_back(p); }));
    }
    ~BusRecorder() { handle->Dispose(); }
};

// One letter per state lets a run of frames be compared as a single string. A value outside the
// enum becomes '?', which no expected string contains.
char Letter(WeaponState s) {
    switch (s) {
    case WeaponState::Unavailable: return 'X';
    case WeaponState::Ready: return 'R';
    case WeaponState::Using: return 'U';
    case WeaponState::IntervalUsing: return 'I';
    case WeaponState::Reloading: return 'L';
    case WeaponState::Destroyed: return 'D';
    }
    return '?';
}

// A headless battle: its own entity registry driven by an UpdateSystemManager, and a few builders
// of guns and shells. Objects are built inactive and activated once their fields are set, as a
// template copy would be.
class BattleWeaponsTest : public TestSupport::EngineTest {
protected:
    // The manager and the entities must share one registry, because that is how Frame() reaches
    // the guns' updates. The plays and stops are read back from nullOutput(), so the output is
    // cleared before a gun can make a sound.
    void SetUp() override {
        registry = MorvaGames::EntitySystem::EntityDataSO::Create();
        auto* manager = Eng::GameObject::Create("Systems");
        manager->AddComponent<MorvaGames::EntitySystem::UpdateSystemManager>()->entityDataSO = registry;
        Eng::AudioModule::Get().SetOutput(nullptr);
    }

    // The registry must be in place before the object becomes active, so callers pass an object
    // that is still inactive.
    template <class T>
    T* AddEntity(Eng::GameObject& go) {
        T* e = go.AddComponent<T>();
        e->entityDataSO = registry;
        return e;
    }

    // A pooled shell: a dynamic body without gravity and a trigger circle.
    Eng::GameObject* MakeShellTemplate(bool withBody = true) {
        // Without gravity a shell keeps the velocity it was launched with. The life time of 100 s
        // outlasts the longest run here (200 frames of 0.125 s make 25 s), so no shell goes back
        // to the pool and each shot needs a new copy. With withBody false, rgb2DBullet stays null.
        Eng::GameObject* tpl = Eng::Assets::CreateTemplate("Shell");
        tpl->SetActive(false);
        Eng::Rigidbody2D* body = nullptr;
        if (withBody) {
            body = tpl->AddComponent<Eng::Rigidbody2D>();
            body->SetGravityScale(0.0f);
        }
        tpl->AddComponent<Eng::CircleCollider2D>()->SetIsTrigger(true);
        auto* shell = AddEntity<Ammo::Bullet>(*tpl);
        shell->rgb2DBullet = body;
        shell->isMoveBySelf = false;
        shell->lifeTime = 100.0f;
        return tpl;
    }

    struct GunParts {
        Eng::GameObject* root = nullptr;
        Eng::Transform* barrel = nullptr;
        Eng::Transform* muzzle = nullptr;
        Eng::AudioSource* audio = nullptr;
    };

    // The barrel pivots 1 above the root and the muzzle lies 2 along the barrel. At 0 degrees the
    // muzzle is therefore at (2, 1) from the root, at 45 degrees at about (1.41, 3.41 - 1) =
    // (1.41, 2.41). The root is returned inactive; the caller sets the remaining fields and then
    // activates it.
    GunParts MakeGunBody(const char* name) {
        GunParts p;
        p.root = Eng::GameObject::Create(name);
        p.root->SetActive(false);
        auto* barrel = Eng::GameObject::Create("Barrel", &p.root->transform());
        barrel->transform().SetLocalPosition({0.0f, 1.0f, 0.0f});
        auto* muzzle = Eng::GameObject::Create("Muzzle", &barrel->transform());
        muzzle->transform().SetLocalPosition({2.0f, 0.0f, 0.0f});
        p.barrel = &barrel->transform();
        p.muzzle = &muzzle->transform();
        p.audio = p.root->AddComponent<Eng::AudioSource>();
        // Keeps the sound counts down to shots and reloads.
        p.audio->playOnAwake = false;
        return p;
    }

    // The magazine size must be set before activation, since the gun is expected to be full and
    // Ready as soon as this returns. In weaponStat the first value is the pause between shots and
    // the second the reload time. Unlike MakeMortar, this needs a bullet template that is not
    // null.
    Ammo::MachineGun* MakeMachineGun(int magazine, float speedAttack, float coolDown, Eng::GameObject* bullet) {
        GunParts p = MakeGunBody("MachineGun");
        auto* gun = AddEntity<Ammo::MachineGun>(*p.root);
        gun->amountBulletMax = magazine;
        gun->weaponStat = {speedAttack, coolDown};
        gun->ballistic = bullet->GetComponent<Ammo::Ballistic>();
        gun->fireTransform = p.muzzle;
        gun->audioSource = p.audio;
        gun->AcUsing = shotClip;
        gun->AcReload = reloadClip;
        p.root->SetActive(true);
        return gun;
    }

    // The shell may be null for tests that only calculate angles. The rotate controller and weapon
    // controller are wired up while the root is inactive, so the default barrel angle is already
    // applied when this returns. rootOut gives access to the companions on the same object.
    Ammo::Mortar* MakeMortar(int magazine, float speedAttack, float coolDown, float fireDelay, Eng::GameObject* shell,
                             Eng::GameObject** rootOut = nullptr) {
        GunParts p = MakeGunBody("Mortar");
        auto* mortar = AddEntity<Ammo::Mortar>(*p.root);
        mortar->amountBulletMax = magazine;
        mortar->weaponStat = {speedAttack, coolDown};
        mortar->fireDelay = fireDelay;
        mortar->ballistic = shell ? shell->GetComponent<Ammo::Ballistic>() : nullptr;
        mortar->fireTransform = p.muzzle;
        mortar->mortarBarrel = p.barrel;
        mortar->audioSource = p.audio;
        mortar->AcUsing = shotClip;
        mortar->AcReload = reloadClip;
        auto* rotate = p.root->AddComponent<Ammo::RotateController>();
        rotate->rotateController = Eng::Ref<Eng::Component>(static_cast<Eng::Component*>(mortar));
        auto* controller = p.root->AddComponent<Ammo::WeaponController>();
        controller->weapon = mortar;
        controller->rotateController = rotate;
        p.root->SetActive(true);
        if (rootOut) *rootOut = p.root;
        return mortar;
    }

    int Plays(const std::string& clip) { return Eng::AudioModule::Get().nullOutput()->CountPlays(clip); }
    // The pool is looked up by the template's instance id. Since no shell is returned during a
    // test, its size equals the number of shots so far, and a rise between two calls means that a
    // shot left.
    static int Copies(Eng::GameObject* tpl) {
        return static_cast<int>(MorvaGames::QuonPool::QuonPoolManager::GetPool(tpl->GetInstanceID()).size());
    }

    std::shared_ptr<MorvaGames::EntitySystem::EntityDataSO> registry;
    // These initialisers run when the fixture is constructed, before SetUp(). The clip names are
    // the keys that Plays() counts by.
    Eng::AudioClip* shotClip = Eng::AudioClip::Create("test_shot", Eng::AudioSynth::Tone(440, 0.05f));
    Eng::AudioClip* reloadClip = Eng::AudioClip::Create("test_reload", Eng::AudioSynth::Tone(220, 0.05f));
};

// ---- ChangeState --------------------------------------------------------------------------------

TEST_F(BattleWeaponsTest, ChangeStatePublishesStoresRaisesInOrderAndRunsNestedChangesWhole) {
    Eng::GameObject* bullet = MakeShellTemplate();
    Ammo::MachineGun* gun = MakeMachineGun(5, 0.1f, 1.0f, bullet);
    gun->weaponId = 7;
    ASSERT_EQ(gun->State(), WeaponState::Ready);

    std::vector<std::string> events;
    auto name = [](WeaponState s) { return std::string(1, Letter(s)); };
    // The handler reads gun->State() while the payload is being published, so the letter after '@'
    // shows whether the state was stored before or after the publication.
    auto bus = MorvaPipe::Subscriber<Ammo::WeaponStatePayload>(
        MorvaMessage::Handler<Ammo::WeaponStatePayload>([&](Ammo::WeaponStatePayload p) {
            // Published before the state is stored.
            events.push_back("bus" + std::to_string(p.WeaponId) + ":" + name(p.WeaponState) + "@" + name(gun->State()));
        }));
    // The first handler plays the stock listener: a shot it cannot pay makes the gun Unavailable
    // from inside the change to Using.
    gun->OnChangeState += Eng::Event<WeaponState>::Handler([&](WeaponState s) {
        events.push_back("first:" + name(s) + "@" + name(gun->State()));
        // The test on Using also ends the recursion: the nested call raises this handler with
        // Unavailable, which goes no deeper.
        if (s == WeaponState::Using) gun->ChangeState(WeaponState::Unavailable);
    });
    gun->OnChangeState += Eng::Event<WeaponState>::Handler(
        [&](WeaponState s) { events.push_back("second:" + name(s) + "@" + name(gun->State())); });

    gun->ChangeState(WeaponState::Using);
    // The change to Using publishes while the gun is still R, stores U and calls the first
    // handler. That handler's change to X then runs to its end, both handlers included, before the
    // outer change goes on to the second handler. This one is called last with U while the state
    // is X, so a handler's argument can be older than State().
    EXPECT_EQ(events, (std::vector<std::string>{"bus7:U@R", "first:U@U", "bus7:X@U", "first:X@X", "second:X@X",
                                                "second:U@X"}));
    EXPECT_EQ(gun->State(), WeaponState::Unavailable);

    // The same state again: nothing published, nothing raised; SetState likewise.
    events.clear();
    gun->ChangeState(WeaponState::Unavailable);
    gun->SetState(WeaponState::Unavailable);
    EXPECT_TRUE(events.empty());

    // Destroyed stops what the weapon's source plays, after the handlers.
    gun->audioSource->PlayOneShot(shotClip);
    // Earlier steps may have stopped the source already, so only a rise in the count matters.
    const size_t stopsBefore = Eng::AudioModule::Get().nullOutput()->stops().size();
    gun->ChangeState(WeaponState::Destroyed);
    EXPECT_GT(Eng::AudioModule::Get().nullOutput()->stops().size(), stopsBefore);
    EXPECT_EQ(events.back(), "second:D@D");
    // The handler refers to locals of this test, so it is removed before they go out of scope.
    bus->Dispose();
}

// ---- machine gun --------------------------------------------------------------------------------

struct CycleCase {
    const char* name;
    int magazine;
    float speedAttack, coolDown;
    // Must equal the length of both strings below, as one character is added to each per frame.
    int frames;
    const char* states; // state after each frame (R Ready, U Using, I IntervalUsing, L Reloading)
    const char* shots;  // '1' where a shot left before the frame
};

class MachineGunCycle : public BattleWeaponsTest, public ::testing::WithParamInterface<CycleCase> {};

// Auto-fire: OnAttackWeapon() before every frame; the gun fires only when Ready. dt 1/8 s, so a
// pause of 0.25 s lasts two frames and a reload of 0.5 s four.
TEST_P(MachineGunCycle, FollowsTheCycleFrameByFrame) {
    const CycleCase& c = GetParam();
    Eng::GameObject* bullet = MakeShellTemplate();
    Ammo::MachineGun* gun = MakeMachineGun(c.magazine, c.speedAttack, c.coolDown, bullet);
    // MakeMachineGun adds no controller, so the auto-fire path gets its own here.
    auto* controller = gun->gameObject().AddComponent<Ammo::WeaponController>();
    controller->weapon = gun;
    EXPECT_EQ(gun->CurrentAmountBullet(), c.magazine);
    EXPECT_FLOAT_EQ(gun->CoolDown(), c.coolDown);

    std::string states, shots;
    int fired = Copies(bullet);
    for (int f = 0; f < c.frames; ++f) {
        controller->OnAttackWeapon();
        // A machine-gun bullet leaves inside OnAttackWeapon(), so the copies are counted before
        // the frame advances.
        shots += Copies(bullet) > fired ? '1' : '.';
        fired = Copies(bullet);
        Frame(0.125f);
        states += Letter(gun->State());
    }
    EXPECT_EQ(states, c.states);
    EXPECT_EQ(shots, c.shots);
    int reloads = 0; // one reload sound per entry into Reloading
    // A run of L is one reload. In "three" the runs start at frames 5 and 16, so two reload sounds
    // are expected along with six shots.
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i] == 'L' && (i == 0 || states[i - 1] != 'L')) ++reloads;
    EXPECT_EQ(Plays("test_reload"), reloads);
    EXPECT_EQ(Plays("test_shot"), static_cast<int>(std::count(shots.begin(), shots.end(), '1')));
    // Each shot left from the muzzle with its rotation and is the gun's current projectile.
    ASSERT_TRUE(gun->currentBallistic);
    EXPECT_TRUE(gun->currentBallistic->gameObject().activeSelf());
}

INSTANTIATE_TEST_SUITE_P(
    Magazines, MachineGunCycle,
    ::testing::Values(
        // One bullet: Using then Reloading after every shot.
        CycleCase{"one", 1, 0.25f, 0.25f, 6, "LLRLLR", "1..1.."},
        // Three: the first pause lasts one frame (IntervalAttackTime starts at 0), later ones
        // speedAttack; the reload refills the magazine and restarts the cooldown.
        CycleCase{"three", 3, 0.25f, 0.5f, 17, "IRIIRLLLLRIIRIIRL", "1.1..1....1..1..1"}),
    [](const auto& info) { return std::string(info.param.name); });

// The first shot takes two frames, the next 33 take three each, and the 35th leads to Reloading
// after one more: 2 + 99 + 1 = 102 frames. The limit of 200 stops the loop if the reload never
// comes; shotsBeforeReload then stays -1 and the expectation fails.
TEST_F(BattleWeaponsTest, MachineGunOfThirtyFiveReloadsAfterTheThirtyFifthShot) {
    Eng::GameObject* bullet = MakeShellTemplate();
    Ammo::MachineGun* gun = MakeMachineGun(35, 0.25f, 0.5f, bullet);
    int shotsBeforeReload = -1;
    for (int f = 0; f < 200 && shotsBeforeReload < 0; ++f) {
        // Called on the gun directly, without a controller, so the gun itself has to refuse the
        // calls made outside Ready.
        gun->Using();
        Frame(0.125f);
        if (gun->State() == WeaponState::Reloading) shotsBeforeReload = Copies(bullet);
    }
    EXPECT_EQ(shotsBeforeReload, 35);
    EXPECT_EQ(gun->CurrentAmountBullet(), 0);
    EXPECT_EQ(Plays("test_reload"), 1);
    // The reload takes 0.5 s, which is four frames counted from the one that entered Reloading.
    Frames(4, 0.125f);
    EXPECT_EQ(gun->State(), WeaponState::Ready);
    EXPECT_EQ(gun->CurrentAmountBullet(), 35);
    EXPECT_FLOAT_EQ(gun->CoolDown(), 0.5f); // a machine gun's reload puts the cooldown back
}

// ---- mortar -------------------------------------------------------------------------------------

struct MortarCase {
    const char* name;
    int magazine;
    float fireDelay;
    // Counts from 0. Destroyed() is called after that frame's letter is recorded, so the D shows
    // up one place later.
    int destroyAfterFrame; // -1: never
    const char* states;
    const char* launches; // '1' in the frame a shell leaves
};

class MortarCycle : public BattleWeaponsTest, public ::testing::WithParamInterface<MortarCase> {};

TEST_P(MortarCycle, FollowsTheCycleFrameByFrame) {
    const MortarCase& c = GetParam();
    Eng::GameObject* shell = MakeShellTemplate();
    Ammo::Mortar* mortar = MakeMortar(c.magazine, 0.25f, 0.5f, c.fireDelay, shell);
    std::string states, launches;
    int launched = 0;
    // The length of the expected states sets the number of frames, so launches must be equally
    // long.
    for (int f = 0; f < static_cast<int>(std::string(c.states).size()); ++f) {
        mortar->Using(); // refused outside Ready
        if (f == 0) {
            EXPECT_FLOAT_EQ(mortar->CoolDown(), 0.5f); // set by Using
        }
        // A mortar without a delay launches inside Using(), a delayed one during the frame, so the
        // copies are compared at both points. Either kind of launch gives '1' at the same index; a
        // '2' would mean two launches in one step, which no case expects.
        launches += Copies(shell) > launched ? '1' : '.';
        launched = Copies(shell);
        Frame(0.125f);
        if (Copies(shell) > launched) launches.back() = launches.back() == '1' ? '2' : '1';
        launched = Copies(shell);
        states += Letter(mortar->State());
        if (f == c.destroyAfterFrame) mortar->Destroyed();
    }
    EXPECT_EQ(states, c.states);
    EXPECT_EQ(launches, c.launches);
}

// In "delayed" the timer reaches 0.5 s at frame 3, where the shell leaves with the state still U.
// Frames 4 to 7 reload, frame 8 is R, and the next shot is waiting again at frame 9. In
// "immediate" the first pause is a single frame, as with the machine gun, and the second shot at
// frame 2 empties the magazine.
INSTANTIATE_TEST_SUITE_P(
    Delays, MortarCycle,
    ::testing::Values(
        // fireDelay 0.5 s is four frames of Using; the shell leaves in the frame the timer
        // reaches the delay, and the state moves on only in the next frame.
        MortarCase{"delayed", 1, 0.5f, -1, "UUUULLLLRU", "...1......"},
        // No delay: the shell leaves inside Using(); magazine 2 pauses once, then reloads.
        MortarCase{"immediate", 2, 0.0f, -1, "IRLLLLRI", "1.1....1"},
        // Destroyed while waiting: nothing is launched and nothing moves on.
        MortarCase{"destroyedWhileWaiting", 1, 0.5f, 1, "UUDDDD", "......"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BattleWeaponsTest, MortarReloadDoesNotResetTheCooldown) {
    Eng::GameObject* shell = MakeShellTemplate();
    Ammo::Mortar* mortar = MakeMortar(1, 0.25f, 0.5f, 0.0f, shell);
    mortar->Using();
    Frames(5, 0.125f); // L at 0.375 .. 0 -> Ready
    EXPECT_EQ(mortar->State(), WeaponState::Ready);
    // The magazine is full again but the cooldown stays where the countdown ended. That is enough
    // for a mortar, because its next Using() sets the cooldown; the machine gun restores it during
    // the reload instead.
    EXPECT_LE(mortar->CoolDown(), 0.0f);
    EXPECT_EQ(mortar->CurrentAmountBullet(), 1);
}

// ---- launch vector and barrel -------------------------------------------------------------------

struct LaunchCase {
    const char* name;
    Ammo::WeaponDirection direction;
    float angle;
    // The launch speed is 50, split along the barrel: at 60 degrees 50 * cos 60 = 25 and 50 * sin
    // 60 = 43.30. Facing left changes the sign of x alone.
    Eng::Vec2 velocity;
};

class MortarLaunch : public BattleWeaponsTest, public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(MortarLaunch, ShellLeavesTheMuzzleAlongTheBarrel) {
    const LaunchCase& c = GetParam();
    Eng::GameObject* shell = MakeShellTemplate();
    Eng::GameObject* root = nullptr;
    Ammo::Mortar* mortar = MakeMortar(1, 0.25f, 1.0f, 0.0f, shell, &root);
    auto* controller = root->GetComponent<Ammo::WeaponController>();
    root->transform().SetPosition({10.0f, 0.0f, 0.0f});
    controller->SetDirection(c.direction);
    EXPECT_EQ(mortar->weaponDirection, c.direction);
    // The limits have to be set before Rotate(), which clamps the angle to them.
    controller->RotateController()->maxAngle = 85.0f;
    controller->RotateController()->minAngle = 0.0f;
    controller->RotateController()->Rotate(c.angle);
    // Created after the turning and before the shot, so exactly the shot's own shake is counted.
    BusRecorder<Cam::CameraShakePayload> shakes;

    mortar->Using();
    ASSERT_TRUE(mortar->currentBallistic);
    Eng::GameObject& copy = mortar->currentBallistic->gameObject();
    EXPECT_TRUE(copy.activeSelf());
    // Read before any frame runs, so no physics step has changed the launch velocity.
    const Eng::Vec2 v = copy.GetComponent<Eng::Rigidbody2D>()->velocity();
    EXPECT_NEAR(v.x, c.velocity.x, 0.01f);
    EXPECT_NEAR(v.y, c.velocity.y, 0.01f);
    // At the muzzle (mirrored with the gun), with no rotation.
    const Eng::Vec3 muzzle = mortar->FireTransform()->position();
    EXPECT_NEAR(copy.transform().position().x, muzzle.x, 1e-4f);
    EXPECT_NEAR(copy.transform().position().y, muzzle.y, 1e-4f);
    // A w of 1 is the identity rotation: the shell does not take over the barrel's tilt, and its
    // direction is in the velocity alone.
    EXPECT_NEAR(copy.transform().rotation().w, 1.0f, 1e-6f);
    ASSERT_EQ(shakes.payloads.size(), 1u);
    EXPECT_EQ(shakes.payloads[0].Intensity, Cam::ShakeIntensity::Medium);
    // The shake is placed at the gun's own x of 10. The muzzle would differ: at 45 degrees to the
    // right it is at about 11.41.
    EXPECT_FLOAT_EQ(shakes.payloads[0].TriggerPosition.x, 10.0f);
    EXPECT_FLOAT_EQ(shakes.payloads[0].Duration, 0.0f);
    // This is the flat range v * v * sin(2a) / g with v = 50, so 254.84 at 45 degrees and 220.70
    // at 60. The height of the muzzle plays no part, and the range stays positive when the gun
    // faces left.
    EXPECT_NEAR(mortar->CalculateRange(), 2500.0f * std::sin(2.0f * c.angle * 0.017453292f) / 9.81f, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    Facings, MortarLaunch,
    ::testing::Values(LaunchCase{"right45", Ammo::WeaponDirection::Right, 45.0f, {35.36f, 35.36f}},
                      LaunchCase{"left45", Ammo::WeaponDirection::Left, 45.0f, {-35.36f, 35.36f}},
                      LaunchCase{"left60", Ammo::WeaponDirection::Left, 60.0f, {-25.0f, 43.30f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BattleWeaponsTest, BarrelHoldsStillWhileFiringButTheControllerKeepsTheClampedAngle) {
    Eng::GameObject* shell = MakeShellTemplate();
    Eng::GameObject* root = nullptr;
    // A magazine of 2 matters here: the first shot leads to IntervalUsing instead of Reloading,
    // and a round is left for the shell without a body at the end.
    Ammo::Mortar* mortar = MakeMortar(2, 0.25f, 1.0f, 0.0f, shell, &root);
    Ammo::RotateController* rotate = root->GetComponent<Ammo::WeaponController>()->RotateController();
    EXPECT_FLOAT_EQ(rotate->CurrentAngle(), 45.0f); // default angle at wake
    EXPECT_FLOAT_EQ(mortar->BarrelAngle(), 45.0f);
    // 30 is below the lower limit, so the angle is held at 45; the 90 sent further down is held at
    // 85 in the same way.
    rotate->Rotate(30.0f);
    EXPECT_FLOAT_EQ(rotate->CurrentAngle(), 45.0f);
    rotate->Rotate(70.0f);
    EXPECT_FLOAT_EQ(mortar->BarrelAngle(), 70.0f);

    mortar->Using(); // Using
    rotate->Rotate(90.0f);
    EXPECT_FLOAT_EQ(rotate->CurrentAngle(), 85.0f);
    // The two angles part here. The controller stores each request after clamping, while the
    // mortar refuses to move its barrel outside Ready, so CurrentAngle() may run ahead of
    // BarrelAngle().
    EXPECT_FLOAT_EQ(mortar->BarrelAngle(), 70.0f);
    Frame(0.125f); // IntervalUsing
    ASSERT_EQ(mortar->State(), WeaponState::IntervalUsing);
    rotate->Rotate(50.0f);
    EXPECT_FLOAT_EQ(rotate->CurrentAngle(), 50.0f);
    EXPECT_FLOAT_EQ(mortar->BarrelAngle(), 70.0f);
    Frame(0.125f); // Ready
    // The angle the controller already holds is sent again, and now that the mortar is Ready the
    // barrel follows it.
    rotate->Rotate(50.0f);
    EXPECT_FLOAT_EQ(mortar->BarrelAngle(), 50.0f);

    // A shell template without a body is placed and activated, without a velocity.
    Eng::GameObject* bodyless = MakeShellTemplate(false);
    // The shot uses whatever ballistic holds at that moment, so the template can be swapped on a
    // live mortar.
    mortar->ballistic = bodyless->GetComponent<Ammo::Ballistic>();
    mortar->Using();
    ASSERT_TRUE(mortar->currentBallistic);
    EXPECT_TRUE(mortar->currentBallistic->gameObject().activeSelf());
}

// ---- aiming maths -------------------------------------------------------------------------------

struct AngleCase {
    const char* name;
    // targetY is a world height, not an offset from the muzzle: with the muzzle at 1, a targetY of
    // 21 means 20 up. Angles are in degrees.
    float distance, targetY, minAngle, maxAngle, expected;
};

class FiringAngle : public BattleWeaponsTest, public ::testing::WithParamInterface<AngleCase> {};

// v 50, g 9.81, muzzle at height 1 (gun at the origin, barrel pivot 1 up, turned to 0 degrees).
TEST_P(FiringAngle, AnswersTheLowArcClampedOrMaxAngle) {
    const AngleCase& c = GetParam();
    Eng::GameObject* root = nullptr;
    Ammo::Mortar* mortar = MakeMortar(1, 0.1f, 1.0f, 0.0f, nullptr, &root);
    // MakeMortar leaves the barrel at 45 degrees, which would raise the muzzle to about 2.41 and
    // shift the expected angles.
    mortar->mortarBarrel->SetLocalEulerAngles({0, 0, 0});
    ASSERT_FLOAT_EQ(mortar->FireTransform()->position().y, 1.0f);
    const float angle = mortar->CalculateFiringAngle(c.distance, c.targetY, c.minAngle, c.maxAngle);
    // Division by zero or the root of a negative number would show up here as an infinite or
    // undefined angle.
    EXPECT_TRUE(std::isfinite(angle));
    EXPECT_NEAR(angle, c.expected, 0.01f);
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// On level ground sin(2a) = g * d / (v * v): for a distance of 100 this is 981 / 2500 = 0.3924, so
// 2a = 23.10 and a = 11.55. With a lower limit of 45 the same shot is clamped to 45. At 300 the
// quotient is 1.177, which no angle satisfies, so the answer is maxAngle.
INSTANTIATE_TEST_SUITE_P(
    Table, FiringAngle,
    ::testing::Values(AngleCase{"lowArc", 100.0f, 1.0f, 0.0f, 90.0f, 11.5520f},
                      AngleCase{"lowArcFar", 250.0f, 1.0f, 0.0f, 90.0f, 39.4066f},
                      AngleCase{"belowMinClamped", 100.0f, 1.0f, 45.0f, 85.0f, 45.0f},
                      AngleCase{"outOfReach", 300.0f, 1.0f, 45.0f, 85.0f, 85.0f},
                      AngleCase{"targetAbove", 100.0f, 21.0f, 0.0f, 90.0f, 23.4118f},
                      AngleCase{"targetAboveFar", 200.0f, 31.0f, 0.0f, 90.0f, 38.0587f},
                      AngleCase{"targetBelow", 60.0f, -19.0f, -90.0f, 90.0f, -11.8818f},
                      // No horizontal distance: the formula would divide by zero.
                      AngleCase{"zeroDistance", 0.0f, 1.0f, 45.0f, 85.0f, 85.0f},
                      AngleCase{"zeroDistanceAbove", 0.0f, 6.0f, 45.0f, 85.0f, 85.0f},
                      AngleCase{"tinyDistance", 1e-7f, 1.0f, 45.0f, 85.0f, 85.0f},
                      AngleCase{"notANumber", kNaN, 1.0f, 45.0f, 85.0f, 85.0f}),
    [](const auto& info) { return std::string(info.param.name); });

struct HeadShotCase {
    const char* name;
    float ratio;
    const char* exactShots; // shots 1..12, 'x' exact
};

class HeadShot : public ::testing::TestWithParam<HeadShotCase> {};

TEST_P(HeadShot, MarksTheExactShots) {
    const HeadShotCase& c = GetParam();
    std::string marks;
    // Shots are numbered from 1, so the first shot is exact only when every shot is.
    for (int shot = 1; shot <= 12; ++shot) marks += Ammo::IsExactShot(shot, c.ratio) ? 'x' : '.';
    EXPECT_EQ(marks, c.exactShots);
}

// The ratio is inverted and rounded to a step, and multiples of the step are exact: 0.25 gives 4,
// so shots 4, 8 and 12. 0.3 gives 3.33 and so 3; 0.4 gives 2.5, which goes to the even 2 and not
// to 3. A ratio of 3 gives 0.33, a step of 0, and no exact shot. The same holds for a ratio that
// has no usable inverse.
INSTANTIATE_TEST_SUITE_P(
    Ratios, HeadShot,
    ::testing::Values(HeadShotCase{"every", 1.0f, "xxxxxxxxxxxx"}, HeadShotCase{"quarter", 0.25f, "...x...x...x"},
                      HeadShotCase{"half", 0.5f, ".x.x.x.x.x.x"},
                      HeadShotCase{"twoAndAHalfRoundsToEven", 0.4f, ".x.x.x.x.x.x"},
                      HeadShotCase{"third", 0.3f, "..x..x..x..x"},
                      HeadShotCase{"aboveTwoIsZero", 3.0f, "............"},
                      HeadShotCase{"zero", 0.0f, "............"},
                      HeadShotCase{"tooSmallToInvert", 1e-30f, "............"},
                      HeadShotCase{"notANumber", kNaN, "............"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- companions ---------------------------------------------------------------------------------

TEST_F(BattleWeaponsTest, CompanionsReportFocusAndFiring) {
    Eng::GameObject* shell = MakeShellTemplate();
    Eng::GameObject* root = nullptr;
    Ammo::Mortar* mortar = MakeMortar(1, 0.25f, 1.0f, 0.0f, shell, &root);
    mortar->weaponId = 12;
    // The companions are added while the root is inactive, so that they wake with their weapon and
    // ids already set.
    root->SetActive(false);
    auto* report = root->AddComponent<Ammo::WeaponReport>();
    report->weapon = mortar;
    report->isEnemyWeapon = true;
    // Both ids are set so that the report has to choose between them; with isEnemyWeapon true it
    // must send the enemy one.
    report->idEnemyInventoryItem = IDEnemyInventoryItem::Howitzer_105mm;
    report->idInventoryItem = IDInventoryItem::Mortar_60mm;
    auto* alert = root->AddComponent<Ammo::WeaponUsingAlert>();
    alert->weapon = mortar;
    alert->firePoint = mortar->fireTransform;
    root->SetActive(true);
    Frame(0.125f); // the alert attaches when it starts

    BusRecorder<Ammo::ShotDownPayload> shotDown;
    BusRecorder<Ammo::WeaponFirePayload> fired;
    BusRecorder<Cam::CameraTrackingPayload> tracking;
    BusRecorder<Ammo::PickWeaponPayload> picked;

    // An id that belongs to another gun must be ignored. The single pick counted after the second
    // message proves that this one caused no pick either.
    MorvaPipe::Publish(Ammo::FocusWeaponPayload{11});
    EXPECT_TRUE(tracking.payloads.empty());
    MorvaPipe::Publish(Ammo::FocusWeaponPayload{12});
    ASSERT_EQ(tracking.payloads.size(), 1u);
    EXPECT_EQ(tracking.payloads[0].Target.get(), &root->transform());
    EXPECT_TRUE(tracking.payloads[0].IsReleaseWhenSnap);
    EXPECT_EQ(tracking.payloads[0].OffsetType, Cam::CameraOffsetType::Bottom);
    ASSERT_EQ(picked.payloads.size(), 1u);
    EXPECT_EQ(picked.payloads[0].Weapon.get(), root);

    mortar->Using();
    // The alert answers the weapon's change of state, so with no fire delay its payload is there
    // as soon as Using() returns.
    ASSERT_EQ(fired.payloads.size(), 1u);
    EXPECT_FLOAT_EQ(fired.payloads[0].Position.x, mortar->FireTransform()->position().x);
    EXPECT_FLOAT_EQ(fired.payloads[0].Position.y, mortar->FireTransform()->position().y);
    EXPECT_EQ(fired.payloads[0].Weapon.get(), mortar);

    mortar->Destroyed();
    ASSERT_EQ(shotDown.payloads.size(), 1u);
    EXPECT_EQ(shotDown.payloads[0].IDInventory, 1); // the enemy howitzer
    EXPECT_TRUE(shotDown.payloads[0].IsEnemyReport);
    mortar->Using();
    EXPECT_EQ(fired.payloads.size(), 1u); // a destroyed gun never fires again

    // A disabled controller no longer answers the focus.
    root->GetComponent<Ammo::WeaponController>()->SetEnabled(false);
    MorvaPipe::Publish(Ammo::FocusWeaponPayload{12});
    EXPECT_EQ(tracking.payloads.size(), 1u);
}

TEST_F(BattleWeaponsTest, ControllerEnabledManyTimesHoldsOneFocusSubscription) {
    Eng::GameObject* shell = MakeShellTemplate();
    Eng::GameObject* root = nullptr;
    Ammo::Mortar* mortar = MakeMortar(1, 0.25f, 1.0f, 0.0f, shell, &root);
    mortar->weaponId = 21;
    auto* controller = root->GetComponent<Ammo::WeaponController>();
    BusRecorder<Ammo::PickWeaponPayload> picked;
    auto cycle = [&] {
        controller->SetEnabled(false);
        controller->SetEnabled(true);
    };
    // One cycle runs before the baseline is taken, so that the count compared below is that of a
    // controller which has already been enabled again.
    cycle();
    // What refers to the controller: itself and the one live handler (each handle kept past its
    // enable would add one more).
    const long references = controller->controlBlock().use_count();
    for (int i = 0; i < 50; ++i) cycle();
    // A handler left over from an earlier enable would keep a reference to the controller, so 50
    // cycles would raise the count even if the leftover never answered.
    EXPECT_EQ(controller->controlBlock().use_count(), references);

    MorvaPipe::Publish(Ammo::FocusWeaponPayload{21});
    EXPECT_EQ(picked.payloads.size(), 1u) << "answers the focus once";
    Eng::Object::Destroy(root);
    // Destruction takes effect with the frame, so the message that must go unanswered is published
    // after it.
    Frame();
    MorvaPipe::Publish(Ammo::FocusWeaponPayload{21});
    EXPECT_EQ(picked.payloads.size(), 1u) << "and not at all once destroyed";
}

TEST_F(BattleWeaponsTest, DecoyFiresOnItsCooldownAlone) {
    GunParts p = MakeGunBody("Decoy");
    auto* decoy = AddEntity<Ammo::FakeMortar>(*p.root);
    // The decoy's state is set by hand before activation; the other guns here reach Ready through
    // their builders.
    decoy->weaponState = WeaponState::Ready;
    decoy->weaponStat.timeCoolDown = 0.5f;
    decoy->firingPoint = p.muzzle;
    decoy->audioSource = p.audio;
    decoy->AcUsing = shotClip;
    p.root->SetActive(true);
    Frame(0.125f); // started: cooldown 0

    std::vector<std::string> order;
    BusRecorder<Ammo::WeaponStatePayload> states;
    auto shake = MorvaPipe::Subscriber<Cam::CameraShakePayload>(
        MorvaMessage::Handler<Cam::CameraShakePayload>([&](Cam::CameraShakePayload s) {
            // The cooldown is read inside the shake handler. The value 0.500000 shows that it has
            // been restarted before the shake is published.
            order.push_back(std::string("shake:") + std::to_string(static_cast<int>(s.Intensity)) + "@" +
                            std::to_string(decoy->CoolDown()));
        }));
    auto fire = MorvaPipe::Subscriber<Ammo::WeaponFirePayload>(
        MorvaMessage::Handler<Ammo::WeaponFirePayload>([&](Ammo::WeaponFirePayload) { order.push_back("fire"); }));
    decoy->OnChangeState += Eng::Event<WeaponState>::Handler(
        [&](WeaponState s) { order.push_back(std::string("state:") + Letter(s)); });

    decoy->Using();
    // The whole cycle runs within one Using(): the change to Using, the shake, the fire message
    // and the change to Reloading. Listeners rely on this order, and no frame passes in between.
    EXPECT_EQ(order, (std::vector<std::string>{"state:U", "shake:1@0.500000", "fire", "state:L"}));
    EXPECT_EQ(Plays("test_shot"), 1);
    decoy->Using(); // cooling down
    EXPECT_EQ(order.size(), 4u);
    std::string seq;
    for (int f = 0; f < 4; ++f) {
        Frame(0.125f);
        seq += Letter(decoy->State());
    }
    // The cooldown falls through 0.375, 0.25 and 0.125 and reaches 0 in the fourth frame, which
    // makes the decoy Ready.
    EXPECT_EQ(seq, "LLLR");
    // Only the cooldown gates it: a destroyed decoy still fires (as designed), and its
    // updates stop while it is Destroyed.
    decoy->Destroyed();
    decoy->Using();
    EXPECT_EQ(decoy->State(), WeaponState::Reloading);
    // Both handlers refer to locals of this test and must be gone before those are.
    shake->Dispose();
    fire->Dispose();
}

// ---- the catalogue's templates ------------------------------------------------------------------

TEST_F(BattleWeaponsTest, EveryCatalogueWeaponBuildsAndFires) {
    Content::RegisterBattleContent();
    Content::ApplyBattlePhysicsSettings();
    const auto names = Content::BattleWeaponNames();
    // A lower bound, so adding weapons to the catalogue does not break the test.
    ASSERT_GE(names.size(), 19u);
    float x = 0.0f;
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        x += 1000.0f; // far from the projectiles of the others
        Eng::GameObject* tpl = Eng::Assets::GetTemplate(Content::WeaponTemplateKey(name));
        ASSERT_NE(tpl, nullptr);
        Eng::GameObject* gun = Eng::Instantiate(*tpl, Eng::Vec3{x, 50, 0}, Eng::Quat::identity());
        auto* controller = gun->GetComponent<Ammo::WeaponController>();
        ASSERT_NE(controller, nullptr);
        Ammo::Weapon* weapon = controller->Weapon();
        ASSERT_NE(weapon, nullptr);
        // Catalogue weapons belong to the battle content's own registry, not to the one this
        // fixture creates.
        EXPECT_EQ(weapon->entityDataSO, Content::BattleEntityData());
        Frame(0.02f);
        EXPECT_EQ(weapon->State(), WeaponState::Ready);
        // Declared inside the loop and after the first frame, so it holds nothing from the
        // previous weapon or from this one's start.
        BusRecorder<Ammo::WeaponStatePayload> states;
        controller->OnAttackWeapon();
        ASSERT_FALSE(states.payloads.empty());
        // Only the first payload is checked, because a weapon may publish more before the call
        // returns; a decoy goes straight on to Reloading.
        EXPECT_EQ(states.payloads[0].WeaponState, WeaponState::Using);
        if (auto* g = dynamic_cast<Ammo::Gun*>(weapon)) {
            ASSERT_TRUE(g->ballistic) << "no projectile";
            EXPECT_TRUE(g->ballistic->effectUsing) << "no effect";
            auto* mortar = dynamic_cast<Ammo::Mortar*>(weapon);
            // A mortar with a fire delay has launched nothing yet at this point, so the projectile
            // is required only when the shot is immediate.
            if (!mortar || mortar->fireDelay == 0.0f) {
                EXPECT_TRUE(g->currentBallistic) << "nothing fired";
            }
        }
        // The frame after this completes the destruction before the next weapon is built.
        Eng::Destroy(gun);
        Frame(0.02f);
    }
}

struct BadFileCase {
    // Also chooses the loader: a name that begins with "scene" is read as a battle scene, any
    // other as battle tuning. It is part of the temporary file's name too, so it must be unique
    // and valid in a path.
    const char* name;
    const char* text; // nullptr: no file
    // A part of the expected message; the file's path is checked separately.
    const char* problem;
};

class BadBattleFile : public ::testing::TestWithParam<BadFileCase> {};

// A catalogue or battle file that is missing, malformed or inconsistent is a clear error naming
// the file and what is wrong, never a silent default.
TEST_P(BadBattleFile, IsAClearErrorNamingTheFile) {
    const BadFileCase& c = GetParam();
    const auto file = std::filesystem::temp_directory_path() / (std::string("battle_bad_") + c.name + ".json");
    // A file left by an interrupted run would make the "missing" case find something to open.
    std::filesystem::remove(file);
    // The stream is a temporary, destroyed at the end of this statement, so the text is flushed
    // and the file closed before the loader opens it.
    if (c.text) std::ofstream(file) << c.text;
    const bool scene = std::string(c.name).rfind("scene", 0) == 0;
    try {
        if (scene)
            Content::LoadBattleSceneData(file);
        else
            Content::LoadBattleTuning(file);
        // Reached when the loader accepts the file. It records the failure without throwing, so
        // the file is still removed below. An exception of another type is not caught here and
        // fails the test by itself.
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find(file.string()), std::string::npos) << what;
        EXPECT_NE(what.find(c.problem), std::string::npos) << what;
    }
    std::filesystem::remove(file);
}

// A valid effects list for the cases whose fault comes later in the file, so that loading gets
// past the effects. It is a string literal and joins the literals around it. Its one effect,
// "hit", is of the damage kind, which the grenade case depends on.
#define OK_EFFECTS R"("effects": [{"name": "hit", "kind": "damage", "damage": 5, "timeLife": 0.3, "color": "#FFFFFF"}])"

// The expected text is tied to the order of the checks: "{}" lacks every list but must complain
// about "effects", and "sceneBadGround" has neither camera nor guns but must complain about the
// ground. Reordering the checks in a loader can therefore change which problem is reported.
INSTANTIATE_TEST_SUITE_P(
    Files, BadBattleFile,
    ::testing::Values(
        BadFileCase{"missing", nullptr, "cannot be opened"},
        BadFileCase{"malformed", "{\"effects\": [", "not valid JSON"},
        BadFileCase{"noLists", "{}", "\"effects\" must be a list"},
        BadFileCase{"unknownEffect",
                    "{\"effects\": [], \"projectiles\": [{\"name\": \"p\", \"kind\": \"bullet\", \"moveSpeed\": 40, "
                    "\"lifeTime\": 0.5, \"radius\": 0.05, \"effect\": \"nope\", \"color\": \"#FFFFFF\"}], \"weapons\": []}",
                    "names no effect of the file: nope"},
        BadFileCase{"tooFastToCollide",
                    "{" OK_EFFECTS R"(, "projectiles": [{"name": "p", "kind": "bullet", "moveSpeed": 150, "lifeTime": 0.5, "radius": 0.05, "effect": "hit", "color": "#FFFFFF"}], "weapons": []})",
                    "\"moveSpeed\" is 150"},
        BadFileCase{"grenadeWithADamageEffect",
                    "{" OK_EFFECTS R"(, "projectiles": [{"name": "stick", "kind": "grenade", "timeToExplode": 2, "radius": 0.1, "mass": 0.6, "throw": [1, 2], "effect": "hit", "color": "#FFFFFF"}], "weapons": []})",
                    "projectiles[0] (stick): a grenade blows up into an area effect (explode or fan), and \"hit\" is a damage effect"},
        BadFileCase{"unknownItem",
                    "{" OK_EFFECTS R"(, "projectiles": [], "weapons": [{"name": "w", "side": "ally", "kind": "fakeMortar", "item": "Cannon", "timeCoolDown": 1, "look": "howitzer", "sound": "decoy"}]})",
                    "names no known value: Cannon"},
        BadFileCase{"sceneWrongSide",
                    R"({"name": "B", "ground": {"minX": 0, "maxX": 10, "topY": 0, "thickness": 1}, "camera": {"orthographicSize": 5, "minBounds": [0, 0], "maxBounds": [1, 1]}, "allyGuns": [{"weapon": "enemy_howitzer_105", "x": 1, "weaponId": 1}], "enemyGuns": []})",
                    "belongs to the other side"},
        BadFileCase{"sceneBadGround", R"({"name": "B", "ground": {"minX": 10, "maxX": 0, "topY": 0, "thickness": 1}})",
                    "minX must be below maxX"}),
    [](const auto& info) { return std::string(info.param.name); });
#undef OK_EFFECTS

} // namespace
