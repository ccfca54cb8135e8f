// Counter-battery fire: which brain the manager hands a shot to, the start order that keeps the
// player's placed guns out of the list, the preparation and return fire of one brain, and its
// aiming (exact shots, the random miss, the barrel limits).
#include "src/battle/ammunition/WeaponUsingAlert.h"
#include "tests/support/ArtilleryFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using MorvaMessage::MorvaPipe;
using TestSupport::ArtilleryTest;

class CannonBrainTest : public ArtilleryTest {
protected:
    // A manager that already listens, and enemy guns spawned after it (they announce themselves
    // at their start in the next frame). Each answers shooters tagged "Ally".
    std::vector<Gun*> SpawnEnemyGuns(int count, float timePrepare = 0.0f) {
        if (!manager) {
            manager = MakeManager();
            Frame();
        }
        std::vector<Gun*> out;
        for (int i = 0; i < count; ++i) {
            GunSpec spec;
            spec.tag = "Enemy";
            spec.position = {50.0f + 5.0f * static_cast<float>(i), 0.0f, 0.0f};
            spec.enemyTags = {"Ally"};
            spec.timePrepare = timePrepare;
            out.push_back(&MakeGun(spec));
        }
        Frame();
        return out;
    }
    Gun& Shooter(float x, const std::string& tag = "Ally") {
        GunSpec spec;
        spec.tag = tag;
        spec.position = {x, 0.0f, 0.0f};
        spec.withBrain = false;
        return MakeGun(spec);
    }
    CannonBrainManager* manager = nullptr;
};

TEST_F(CannonBrainTest, ManagerHandsEachShotToTheFirstFreeBrainElseTheShortestCooldown) {
    auto enemy = SpawnEnemyGuns(3, 100.0f); // long preparation: nobody fires during the test
    ASSERT_EQ(manager->CannonBrains().size(), 3u);
    Gun& a = Shooter(0.0f);
    Gun& b = Shooter(-5.0f);
    Gun& c = Shooter(-10.0f);
    Gun& d = Shooter(-15.0f);

    MorvaPipe::Publish(ShotBy(a));
    EXPECT_TRUE(enemy[0]->brain->IsTargeting());
    EXPECT_FALSE(enemy[1]->brain->IsTargeting());
    MorvaPipe::Publish(ShotBy(b)); // the first is busy: the second answers
    EXPECT_TRUE(enemy[1]->brain->IsTargeting());
    EXPECT_EQ(enemy[0]->brain->CurrentTarget().Weapon.get(), a.mortar);
    MorvaPipe::Publish(ShotBy(c));
    EXPECT_EQ(enemy[2]->brain->CurrentTarget().Weapon.get(), c.mortar);

    // Everyone targets: the smallest cooldown answers, the earlier of two equal ones.
    enemy[0]->mortar->CurrentCoolDown = 1.5f;
    enemy[1]->mortar->CurrentCoolDown = 0.7f;
    enemy[2]->mortar->CurrentCoolDown = 0.7f;
    MorvaPipe::Publish(ShotBy(d));
    EXPECT_EQ(enemy[0]->brain->CurrentTarget().Weapon.get(), a.mortar);
    EXPECT_EQ(enemy[1]->brain->CurrentTarget().Weapon.get(), d.mortar);
    EXPECT_EQ(enemy[2]->brain->CurrentTarget().Weapon.get(), c.mortar);
}

TEST_F(CannonBrainTest, DestroyedBrainsAreSkippedAndAnUnmatchedTagIsNotOfferedToAnotherBrain) {
    auto enemy = SpawnEnemyGuns(2, 100.0f);
    enemy[1]->brain->enemyTags = {"Ally", "Scout"};
    Gun& scout = Shooter(0.0f, "Scout");

    // The first brain is chosen and ignores a shooter it has no tag for; the second, which would
    // have answered, is not asked.
    MorvaPipe::Publish(ShotBy(scout));
    EXPECT_FALSE(enemy[0]->brain->IsTargeting());
    EXPECT_FALSE(enemy[1]->brain->IsTargeting());

    enemy[0]->mortar->ChangeState(WeaponState::Destroyed);
    MorvaPipe::Publish(ShotBy(scout));
    EXPECT_FALSE(enemy[0]->brain->IsTargeting());
    EXPECT_TRUE(enemy[1]->brain->IsTargeting());
}

TEST_F(CannonBrainTest, PlacedBrainsStartBeforeTheManagerListensSoOnlyLaterGunsAreListed) {
    // The player's gun, placed in the scene with a brain for artillery calls (no enemy tags),
    // created before the manager: both start in the same frame.
    GunSpec ally;
    ally.tag = "Ally";
    Gun& placed = MakeGun(ally);
    manager = MakeManager();
    Frame();
    EXPECT_TRUE(manager->CannonBrains().empty());

    auto enemy = SpawnEnemyGuns(1, 100.0f);
    ASSERT_EQ(manager->CannonBrains().size(), 1u);
    MorvaPipe::Publish(ShotBy(placed)); // would have gone to the placed brain and been ignored
    EXPECT_TRUE(enemy[0]->brain->IsTargeting());

    // A pooled gun switched off and on keeps its single entry.
    enemy[0]->root->SetActive(false);
    enemy[0]->root->SetActive(true);
    Frames(2);
    EXPECT_EQ(manager->CannonBrains().size(), 1u);
}

TEST_F(CannonBrainTest, PreparesOnceThenFiresWheneverReadyUntilTheTargetIsDestroyed) {
    auto enemy = SpawnEnemyGuns(1, 1.0f);
    Gun& brainGun = *enemy[0];
    brainGun.mortar->weaponStat.timeCoolDown = 0.5f;
    Gun& first = Shooter(0.0f);
    Gun& second = Shooter(-20.0f);
    const float dt = 0.25f;

    MorvaPipe::Publish(ShotBy(first));
    Frames(2, dt); // 0.5 s of preparation left
    MorvaPipe::Publish(ShotBy(second)); // switches target, keeps the remaining time
    EXPECT_EQ(brainGun.brain->CurrentTarget().Weapon.get(), second.mortar);
    Frame(dt);
    EXPECT_EQ(brainGun.shots, 0);
    Frame(dt);
    EXPECT_EQ(brainGun.shots, 1);

    // Then once per cycle (Using, Reloading for 0.5 s, Ready): several shots in 3 s, none skipped.
    Frames(12, dt);
    const int fired = brainGun.shots;
    EXPECT_GE(fired, 4);
    EXPECT_EQ(brainGun.brain->ShotCounter(), fired);

    second.mortar->ChangeState(WeaponState::Destroyed);
    Frames(12, dt);
    EXPECT_FALSE(brainGun.brain->IsTargeting());
    EXPECT_LE(brainGun.shots, fired + 1); // at most the shot already under way
    const int after = brainGun.shots;
    Frames(12, dt);
    EXPECT_EQ(brainGun.shots, after);
}

TEST_F(CannonBrainTest, ExactShotsFollowTheRatioAndBothEntriesShareTheCounter) {
    auto enemy = SpawnEnemyGuns(1);
    CannonBrainController* brain = enemy[0]->brain;
    brain->ratioHeadShot = 0.4f; // 1 / 0.4 rounds to 2: every second shot is exact
    brain->missRange = 1.0f;
    Gun& shooter = Shooter(0.0f);
    std::string misses;
    for (int shot = 1; shot <= 6; ++shot) {
        const size_t before = random->floatCalls.size();
        if (shot % 2) brain->WeaponFire(Eng::Vec2{10.0f, 0.0f});
        else brain->Firing(ShotBy(shooter));
        misses += random->floatCalls.size() > before ? 'm' : 'x';
    }
    EXPECT_EQ(misses, "mxmxmx");
    EXPECT_EQ(random->floatCalls.front(), (std::pair<float, float>{-1.0f, 1.0f}));

    // A gun that is not Ready does not fire, but the shot is still counted.
    enemy[0]->mortar->ChangeState(WeaponState::Reloading);
    const int shots = enemy[0]->shots;
    brain->WeaponFire(Eng::Vec2{10.0f, 0.0f});
    EXPECT_EQ(enemy[0]->shots, shots);
    EXPECT_EQ(brain->ShotCounter(), 7);
}

TEST_F(CannonBrainTest, AimsWithTheAbsoluteMissedDistanceTheShootersHeightAndTheBarrelLimits) {
    struct Case {
        Eng::Vec2 target;
        float missRange;
        float draw;
        float minAngle, maxAngle;
    };
    const Case cases[] = {
        {{30.0f, 5.0f}, 2.0f, 1.5f, 0.0f, 85.0f},   // a long shot with an added miss
        {{1.0f, 1.0f}, 3.0f, -3.0f, 0.0f, 85.0f},   // the miss makes the distance negative
        {{30.0f, 1.0f}, 0.0f, 0.0f, 50.0f, 60.0f},  // clamped to the controller's limits
    };
    auto enemy = SpawnEnemyGuns(1);
    Gun& gun = *enemy[0];
    gun.mortar->initialVelocity = 20.0f;
    for (const Case& c : cases) {
        gun.mortar->ChangeState(WeaponState::Ready);
        gun.rotate->minAngle = c.minAngle;
        gun.rotate->maxAngle = c.maxAngle;
        gun.brain->missRange = c.missRange;
        gun.brain->ratioHeadShot = 0.0f; // never exact
        random->floatValue = c.draw;
        const Eng::Vec3 muzzle = gun.mortar->FireTransform()->position();
        const float distance = std::hypot(c.target.x - muzzle.x, c.target.y - muzzle.y) + c.draw;
        const float expected = gun.mortar->CalculateFiringAngle(std::fabs(distance), c.target.y, c.minAngle, c.maxAngle);
        gun.brain->WeaponFire(c.target);
        EXPECT_NEAR(gun.mortar->BarrelAngle(), expected, 1e-3f) << c.target.x << "," << c.target.y;
        EXPECT_GE(gun.mortar->BarrelAngle(), c.minAngle - 1e-3f);
        EXPECT_EQ(gun.mortar->State(), WeaponState::Using);
    }
}

// The player fires; the enemy's guns, spawned by a phase after the battle began, answer after
// their preparation time and keep answering until the player's gun is gone.
TEST_F(CannonBrainTest, EnemyGunsAnswerThePlayersShotsInAHeadlessBattle) {
    GunSpec ally;
    ally.tag = "Ally";
    ally.coolDown = 3.0f;
    Gun& player = MakeGun(ally); // placed, with a brain for artillery calls
    auto* alert = player.root->AddComponent<MorvaGames::Velk43::Ammunition::WeaponUsingAlert>();
    alert->weapon = player.mortar;
    alert->firePoint = player.mortar->fireTransform;
    manager = MakeManager();
    Frame();

    auto enemy = SpawnEnemyGuns(2, 2.0f);
    EXPECT_EQ(enemy[0]->shots + enemy[1]->shots, 0);

    player.controller->OnAttackWeapon(); // the player's shot is announced
    EXPECT_EQ(player.shots, 1);
    EXPECT_TRUE(enemy[0]->brain->IsTargeting());
    EXPECT_FALSE(enemy[1]->brain->IsTargeting());
    Frames(100, 0.019f); // 1.9 s: still preparing
    EXPECT_EQ(enemy[0]->shots, 0);
    Frames(10, 0.02f);
    EXPECT_EQ(enemy[0]->shots, 1);
    EXPECT_EQ(enemy[1]->shots, 0);

    Frames(300, 0.02f);
    EXPECT_GE(enemy[0]->shots, 3);
    player.mortar->ChangeState(WeaponState::Destroyed);
    Frames(100, 0.02f);
    const int shots = enemy[0]->shots;
    Frames(200, 0.02f);
    EXPECT_EQ(enemy[0]->shots, shots);
    EXPECT_FALSE(enemy[0]->brain->IsTargeting());
}

} // namespace
