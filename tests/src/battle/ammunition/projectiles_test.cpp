// Projectiles, effects and health: the bullet's hit handling, the explosion loop, the push, the
// fan of rays, health and deaths, the small orientation companions, and one shot of the test
// battle from muzzle to kill.
#include "content/battle/BattleContent.h"
#include "src/battle/ammunition/Ballistic.h"
#include "src/battle/ammunition/ExplodeEffect.h"
#include "src/battle/ammunition/MachineGun.h"
#include "src/battle/ammunition/Mortar.h"
#include "src/battle/ammunition/FaceVelocity2D.h"
#include "src/battle/ammunition/LookAt2D.h"
#include "src/battle/ammunition/TrailController.h"
#include "src/battle/ammunition/WeaponReport.h"
#include "src/battle/ammunition/WeaponController.h"
#include "src/battle/ammunition/WeaponPayloads.h"
#include "src/battle/camera/CameraDraging.h"
#include "src/battle/camera/CameraTrackingPayload.h"
#include "src/battle/characters/ArmyController.h"
#include "src/battle/control/GameState.h"
#include "src/battle/entity_system/EntityDataSO.h"
#include "src/battle/entity_system/LifeArmyController.h"
#include "src/battle/entity_system/LifeCannonController.h"
#include "src/battle/entity_system/LifeObstacleController.h"
#include "src/battle/entity_system/UpdateSystemManager.h"
#include "src/core/message/MorvaPipe.h"
#include "src/core/pool/QuonPoolManager.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/PersistenceFixture.h"

#include "engine/assets/Assets.h"
#include "engine/input/Input.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/PhysicsWorld2D.h"
#include "engine/render/Renderers.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace Ammo = MorvaGames::Velk43::Ammunition;
using MorvaGames::EntityLife::LifeEntityController;
using MorvaMessage::MorvaPipe;

// The masks in these tests are built as 1u << kTargetLayer, so an object on layer 10 can be hit
// and one on layer 9 stands outside the mask.
constexpr int kTargetLayer = 10;
constexpr int kOtherLayer = 9;
constexpr float kStep = 0.02f; // one fixed step per frame

// Subscribes for as long as it lives, so it holds just the payloads published inside its scope.
// Where a recorder is declared matters: anything published before that line is missing from it,
// and several tests count on that.
template <class T>
struct BusRecorder {
    std::vector<T> payloads;
    std::shared_ptr<MorvaMessage::IDisposable> handle;
    BusRecorder() {
        // The handler keeps a pointer to this object, so a recorder has to stay where it was
        // built. A copy or a moved one would leave the bus writing into the old object's vector.
        handle = MorvaPipe::Subscriber<T>(MorvaMessage::Handler<T>([this](T p) { payloads.push_back(p); }));
    }
    // Without this the bus would keep a handler that points at a destroyed recorder, and the next
    // payload of type T would write through it.
    ~BusRecorder() { handle->Dispose(); }
};

// Health that writes down what it is told.
class TestLife : public LifeEntityController {
public:
    // One list for the three graphics, and the health test adds its "action" entries to it as
    // well, so the order of calls can be compared as well as their number.
    std::vector<std::string> calls;
    void OnDamageGraphic() override { calls.push_back("damage"); }
    void OnHealthGraphic() override { calls.push_back("heal"); }
    void OnDiedGraphic() override { calls.push_back("died"); }
};

// An effect that is neither a target effect nor an area effect.
class PlainEffect : public Ammo::Effect {
public:
    void OnUpdate() override {}
    void StartEffect() override {}
    void OnEffect() override {}
    void EndEffect() override {}
};

// Builds the parts of a fight by hand. The template helpers return inactive objects, Spawn takes
// copies of them from the pool, and Copies and HitsByParent read the pool back to tell which
// effects a hit or a blast took.
class BattleProjectilesTest : public TestSupport::EngineTest {
protected:
    // The registry comes first because the manager and the entities made by AddEntity must point
    // at the same one; that is how the manager finds the entities it has to update.
    void SetUp() override {
        registry = MorvaGames::EntitySystem::EntityDataSO::Create();
        auto* manager = Eng::GameObject::Create("Systems");
        manager->AddComponent<MorvaGames::EntitySystem::UpdateSystemManager>()->entityDataSO = registry;
        // With no gravity a body's speed comes only from what the test does to it. Otherwise the
        // velocities expected after one step would be off by gravity times the step.
        Eng::Physics2D::SetGravity({0.0f, 0.0f});
    }

    // Callers switch the object off before they call this, so the registry is in place by the time
    // the entity wakes.
    template <class T>
    T* AddEntity(Eng::GameObject& go) {
        T* e = go.AddComponent<T>();
        e->entityDataSO = registry;
        return e;
    }

    // The default life of 0.1 s is five steps. A test that wants to find the effect still on its
    // target after more frames than that must pass a longer one.
    Eng::GameObject* DamageTemplate(int damage, float timeLife = 0.1f) {
        Eng::GameObject* tpl = Eng::Assets::CreateTemplate("Hit");
        tpl->SetActive(false);
        auto* e = AddEntity<Ammo::DamageEffect>(*tpl);
        e->damageStat.damage = damage;
        e->effectStat.timeLife = timeLife;
        return tpl;
    }

    // Several tests give `hit` no damage of its own and still expect the target to lose `damage`,
    // so the number that counts is the one in the blast's explodeStat. `hit` must carry a target
    // effect, since that is what the blast takes for a collider it reaches.
    Eng::GameObject* ExplosionTemplate(float radius, int damage, float shockForce, uint32_t mask,
                                       Eng::GameObject* hit, bool fan = false) {
        Eng::GameObject* tpl = Eng::Assets::CreateTemplate("Blast");
        tpl->SetActive(false);
        Ammo::ExplodeEffect* e = fan ? AddEntity<Ammo::FanExplodeEffect>(*tpl) : AddEntity<Ammo::ExplodeEffect>(*tpl);
        e->radiusEffect = radius;
        // This is the template's own transform, while the tests expect the circle around the
        // spawned copy. It works because a copy's reference leads to the copy's own transform.
        e->centralPoint = &tpl->transform();
        e->layerMask = mask;
        e->explodeStat.damageStat.damage = damage;
        e->explodeStat.shockForce = shockForce;
        e->effectStat.timeLife = 0.2f;
        e->effectUsing = hit->GetComponent<Ammo::TargetEffect>();
        return tpl;
    }

    // The bullet flies 20 m/s, which is 0.4 m in a step of 0.02 s, and the default life of 0.6 s
    // gives it 12 m. The collider is a trigger, so a hit is reported without the target stopping
    // or deflecting the bullet.
    Eng::GameObject* BulletTemplate(Ammo::Effect* effect, uint32_t mask, float lifeTime = 0.6f) {
        Eng::GameObject* tpl = Eng::Assets::CreateTemplate("Bullet");
        tpl->SetActive(false);
        auto* body = tpl->AddComponent<Eng::Rigidbody2D>();
        body->SetGravityScale(0.0f);
        body->SetBullet(true);
        auto* circle = tpl->AddComponent<Eng::CircleCollider2D>();
        circle->SetRadius(0.1f);
        circle->SetIsTrigger(true);
        auto* b = AddEntity<Ammo::Bullet>(*tpl);
        b->rgb2DBullet = body;
        b->isMoveBySelf = true;
        b->ballisticStat.moveSpeed = 20.0f;
        b->lifeTime = lifeTime;
        b->layerMask = mask;
        b->effectUsing = effect;
        return tpl;
    }

    // A still target: a box (no body) on `layer`, with health unless `health` is 0.
    TestLife* Target(const char* name, Eng::Vec2 at, int layer, int health = 100, Eng::Vec2 size = {1, 1}) {
        auto* go = Eng::GameObject::Create(name);
        // Health is worked out from maxHealth when the object wakes, so the object stays off until
        // maxHealth is set. Added to an active object, the component would wake with its default
        // maximum.
        go->SetActive(false);
        go->SetLayer(layer);
        go->transform().SetPosition({at.x, at.y, 0});
        go->AddComponent<Eng::BoxCollider2D>()->SetSize(size);
        // Stays null when `health` is 0 or less, so such a caller gets no pointer back although
        // the box is there.
        TestLife* life = nullptr;
        if (health > 0) {
            life = go->AddComponent<TestLife>();
            life->maxHealth = health;
        }
        go->SetActive(true);
        return life;
    }

    // Takes a copy as a gun or a blast would, placed and activated.
    static Eng::GameObject* Spawn(Eng::GameObject* tpl, Eng::Vec2 at, float zDegrees = 0.0f) {
        // The copy is placed before it is activated, so whatever runs on activation already sees
        // the final position. The grenade test depends on this, as its force is taken from a world
        // position.
        Eng::GameObject* go = MorvaGames::QuonPool::QuonPoolManager::Take(tpl, false);
        go->transform().SetPositionAndRotation({at.x, at.y, 0}, Eng::Quat::Euler(0, 0, zDegrees));
        go->SetActive(true);
        return go;
    }

    // The pool of a template lists copies in flight as well as those already returned, so the size
    // tells how many different copies were made, not how many are active. A copy that was returned
    // and taken again counts once.
    static std::vector<Eng::GameObject*> Copies(Eng::GameObject* tpl) {
        std::vector<Eng::GameObject*> out;
        for (auto& e : MorvaGames::QuonPool::QuonPoolManager::GetPool(tpl->GetInstanceID()))
            if (auto* go = e.gameObject.get()) out.push_back(go);
        return out;
    }

    // How many damage effects of `hit` sit under each object.
    static std::map<const Eng::GameObject*, int> HitsByParent(Eng::GameObject* hit) {
        // An effect that has ended leaves its parent and drops out of this count, so call it right
        // after the blast and before frames run. Looking up an object that was not hit adds an
        // entry of 0, which the tests compare directly.
        std::map<const Eng::GameObject*, int> out;
        for (auto* go : Copies(hit))
            if (auto* parent = go->transform().parent()) ++out[&parent->gameObject()];
        return out;
    }

    std::shared_ptr<MorvaGames::EntitySystem::EntityDataSO> registry;
};

// ---- bullet hits --------------------------------------------------------------------------------

enum class EffectKind { Target, Area, Other, None };

// effectsTaken counts copies of the bullet's own effect. For the area case that is the blast, not
// the damage effects which the blast takes in turn.
struct HitCase {
    const char* name;
    EffectKind effect;
    int firstLayer;   // the target at x = 3
    int secondLayer;  // a second target on the same spot; -1: none
    int effectsTaken; // copies of the effect template
    int damagedTargets;
};

class BulletHit : public BattleProjectilesTest, public ::testing::WithParamInterface<HitCase> {};

// Runs in two stretches: after 0.3 s the hit has happened and its effect can be examined, and
// after 0.9 s bullet and effects have both run out.
TEST_P(BulletHit, StartsAtMostOneEffectAndReturnsToThePool) {
    const HitCase& c = GetParam();
    // The bullet needs 2.4 / 0.4 = 6 steps to reach the box, about 0.12 s. With the default life
    // of 0.1 s the effect would be gone before the check at 0.3 s; with 0.4 s it is still attached
    // to its target then.
    Eng::GameObject* damage = DamageTemplate(25, 0.4f);
    Eng::GameObject* blast = ExplosionTemplate(2.0f, 30, 0.0f, 1u << kTargetLayer, DamageTemplate(30));
    Eng::GameObject* plain = Eng::Assets::CreateTemplate("Plain");
    plain->SetActive(false);
    AddEntity<PlainEffect>(*plain);
    // Picks the template that goes with the case. Null stands for a bullet with no effect at all,
    // and the counts further down treat that as zero copies.
    Eng::GameObject* effectTpl = c.effect == EffectKind::Target ? damage
                                 : c.effect == EffectKind::Area ? blast
                                 : c.effect == EffectKind::Other ? plain
                                                                 : nullptr;
    Eng::GameObject* bulletTpl =
        BulletTemplate(effectTpl ? effectTpl->GetComponent<Ammo::Effect>() : nullptr, 1u << kTargetLayer);

    TestLife* first = Target("First", {3, 0}, c.firstLayer);
    TestLife* second = c.secondLayer >= 0 ? Target("Second", {3, 0}, c.secondLayer) : nullptr;
    Eng::GameObject* bullet = Spawn(bulletTpl, {0, 0});
    auto* ballistic = bullet->GetComponent<Ammo::Bullet>();
    // Read before the first frame runs, so this is the state that activation alone gives the
    // bullet.
    EXPECT_EQ(ballistic->State(), Ammo::BallisticState::Ready);

    Frames(15, kStep); // 0.3 s: 6 m flown, the targets lie 2.4 m ahead
    const int taken = effectTpl ? static_cast<int>(Copies(effectTpl).size()) : 0;
    EXPECT_EQ(taken, c.effectsTaken);
    int damaged = 0;
    // Both targets start at 100, so anything lower means a hit. `second` is null in the cases with
    // one target.
    for (TestLife* t : {first, second})
        if (t && t->CurrentHealth() < 100) ++damaged;
    EXPECT_EQ(damaged, c.damagedTargets);
    // 0.3 s is half of the bullet's life, so at this point it can be inactive only because it hit
    // something in the mask.
    const bool passedThrough = c.firstLayer != kTargetLayer && c.secondLayer != kTargetLayer;
    EXPECT_EQ(bullet->activeSelf(), passedThrough);

    if (c.effect == EffectKind::Target && taken == 1) {
        auto* effect = Copies(damage)[0]->GetComponent<Ammo::DamageEffect>();
        // With two targets on one spot the test does not fix which contact comes first, so the
        // victim is whichever lost health. When the first target is outside the mask it keeps its
        // 100 and the second is chosen.
        TestLife* victim = first->CurrentHealth() < 100 ? first : second;
        EXPECT_EQ(effect->target.get(), &victim->gameObject());
        EXPECT_EQ(effect->transform().parent(), &victim->transform());
        EXPECT_NEAR(effect->transform().position().x, 2.5f, 0.5f); // where the bullet touched
        // One hit takes 100 to 75. A second effect on the same target would leave 50.
        EXPECT_EQ(victim->CurrentHealth(), 75);
    }
    if (c.effect == EffectKind::Area && taken == 1) {
        auto* effect = Copies(blast)[0]->GetComponent<Ammo::ExplodeEffect>();
        // A blast belongs to a place rather than to the object that was struck, so it hangs under
        // nothing, unlike the damage effect above.
        EXPECT_EQ(effect->transform().parent(), nullptr);
        EXPECT_TRUE(effect->IsExploded);
    }

    // Everything ends: a bullet that flew on expires after its life without an effect, and the
    // effects return to the pool and leave their parents.
    Frames(30, kStep);
    // 45 frames make 0.9 s. That is past the bullet's 0.6 s and past the damage effect, which
    // started near 0.12 s and lasts 0.4 s.
    EXPECT_FALSE(bullet->activeSelf());
    EXPECT_EQ(ballistic->State(), Ammo::BallisticState::Destroyed);
    // Returned copies stay listed in the pool, so an unchanged count means that the bullet's end
    // started no further effect.
    EXPECT_EQ(effectTpl ? static_cast<int>(Copies(effectTpl).size()) : 0, c.effectsTaken);
    if (c.effect == EffectKind::Target) {
        for (auto* go : Copies(damage)) {
            EXPECT_FALSE(go->activeSelf());
            EXPECT_EQ(go->transform().parent(), nullptr);
            EXPECT_EQ(go->GetComponent<Ammo::DamageEffect>()->EffectState, Ammo::EffectState::EndEffect);
        }
    }
}

// In the last two cases both boxes share one place, so the bullet touches them in the same step.
// The first shows that a second contact no longer counts; the other shows that a contact outside
// the mask does not use the bullet up.
INSTANTIATE_TEST_SUITE_P(
    Table, BulletHit,
    ::testing::Values(HitCase{"outsideMaskFliesOnAndExpires", EffectKind::Target, kOtherLayer, -1, 0, 0},
                      HitCase{"targetEffectOnTheCollider", EffectKind::Target, kTargetLayer, -1, 1, 1},
                      HitCase{"areaEffectWithoutParent", EffectKind::Area, kTargetLayer, -1, 1, 1},
                      HitCase{"otherEffectVanishes", EffectKind::Other, kTargetLayer, -1, 0, 0},
                      HitCase{"noEffectVanishes", EffectKind::None, kTargetLayer, -1, 0, 0},
                      // Two contacts in one step: the bullet is gone after the first.
                      HitCase{"twoContactsOneEffect", EffectKind::Target, kTargetLayer, kTargetLayer, 1, 1},
                      HitCase{"outsideAndInsideInOneStep", EffectKind::Target, kOtherLayer, kTargetLayer, 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the explosion loop -------------------------------------------------------------------------

TEST_F(BattleProjectilesTest, ExplosionHitsEveryColliderOnceEvenWhenTheFirstHitEndsTheBattle) {
    using Ammo::WeaponState;
    // Keeps weapon and health together, because the test wounds a gun through its health and
    // judges it by its weapon's state.
    struct Gun {
        Ammo::MachineGun* weapon;
        MorvaGames::EntityLife::LifeCannonController* life;
    };
    // Report and health are given the same weapon, which links them: health running out destroys
    // the weapon, and the report announces it. The object is off until these references are set.
    auto makeGun = [&](float x) {
        auto* go = Eng::GameObject::Create("EnemyGun");
        go->SetActive(false);
        go->SetLayer(kTargetLayer);
        go->transform().SetPosition({x, 0, 0});
        go->AddComponent<Eng::BoxCollider2D>();
        auto* weapon = AddEntity<Ammo::MachineGun>(*go);
        auto* report = go->AddComponent<Ammo::WeaponReport>();
        report->weapon = weapon;
        report->isEnemyWeapon = true;
        report->idEnemyInventoryItem = IDEnemyInventoryItem::Howitzer_105mm;
        auto* life = go->AddComponent<MorvaGames::EntityLife::LifeCannonController>();
        life->maxHealth = 100;
        life->weapon = weapon;
        go->SetActive(true);
        return Gun{weapon, life};
    };
    // The oldest collider comes first in the query: the last live gun.
    Gun live = makeGun(-1.0f);
    // Leaves 10 of 100, so the blast's 50 is fatal and the result can be told from a gun that was
    // already down.
    live.life->OnDamage(90);
    Gun dead1 = makeGun(0.0f);
    Gun dead2 = makeGun(1.0f);
    // These two die before the recorders below exist, so their reports are not among the counted
    // ones. They keep their colliders, which is why the blast still finds them.
    dead1.life->OnDamage(100);
    dead2.life->OnDamage(100);
    // Both guns must really be down, or the handler below would not see the battle as won when the
    // live gun falls.
    ASSERT_EQ(dead2.weapon->State(), WeaponState::Destroyed);
    // A bunker with two colliders in the circle is hit twice.
    auto* bunker = Eng::GameObject::Create("Bunker");
    bunker->SetActive(false);
    bunker->SetLayer(kTargetLayer);
    bunker->transform().SetPosition({0, 2, 0});
    // Both boxes belong to the same object, so both damage effects end up under `bunker`, where
    // HitsByParent adds them together.
    bunker->AddComponent<Eng::BoxCollider2D>()->SetOffset({-0.5f, 0});
    bunker->AddComponent<Eng::BoxCollider2D>()->SetOffset({0.5f, 0});
    auto* bunkerLife = bunker->AddComponent<TestLife>();
    bunkerLife->maxHealth = 500;
    bunker->SetActive(true);

    // The hit's own damage is 0, so health lost below can come only from the 50 that the blast
    // hands over.
    Eng::GameObject* hit = DamageTemplate(0);
    Eng::GameObject* blastTpl = ExplosionTemplate(4.0f, 50, 0.0f, 1u << kTargetLayer, hit);

    // The artillery phase as it would judge: the last enemy gun down ends the battle, inside
    // the explosion's hit.
    BusRecorder<Ammo::ShotDownPayload> shotDown;
    BusRecorder<MorvaGames::EntitySystem::GameStatePayload> gameStates;
    // -1 means that the win was never reached, which differs from a win before any hit was taken.
    int hitsWhenWon = -1;
    auto phase = MorvaPipe::Subscriber<Ammo::ShotDownPayload>(
        MorvaMessage::Handler<Ammo::ShotDownPayload>([&](Ammo::ShotDownPayload p) {
            if (!p.IsEnemyReport) return;
            // The handler runs while the explosion is still going through its colliders. It leaves
            // unless all three guns are destroyed, so it publishes the win just once, when the
            // live gun falls.
            for (Gun g : {live, dead1, dead2})
                if (g.weapon->State() != WeaponState::Destroyed) return;
            hitsWhenWon = static_cast<int>(Copies(hit).size());
            // A publish from inside a handler: the win goes out while the shot-down payload is
            // still being delivered, and the explosion has to carry on afterwards.
            MorvaPipe::Publish(MorvaGames::EntitySystem::GameStatePayload{MorvaGames::EntitySystem::GameState::Win});
        }));

    // No frame runs between the start and the checks, so the whole explosion happens inside
    // StartEffect and the damage effects are still under their targets.
    auto* blast = Spawn(blastTpl, {0, 0})->GetComponent<Ammo::ExplodeEffect>();
    blast->StartEffect();
    // The handler refers to locals of this test, and unlike a BusRecorder this handle is not
    // disposed by a destructor written here.
    phase->Dispose();

    ASSERT_EQ(shotDown.payloads.size(), 1u);
    EXPECT_EQ(shotDown.payloads[0].IDInventory, 1);
    ASSERT_EQ(gameStates.payloads.size(), 1u);
    // The live gun was built first and so is hit first. When it dies, one damage effect has been
    // taken; the other four follow after the win was published.
    EXPECT_EQ(hitsWhenWon, 1); // the death ran before the loop moved on
    auto hits = HitsByParent(hit);
    EXPECT_EQ(hits[&live.weapon->gameObject()], 1);
    EXPECT_EQ(hits[&dead1.weapon->gameObject()], 1);
    EXPECT_EQ(hits[&dead2.weapon->gameObject()], 1);
    EXPECT_EQ(hits[bunker], 2);
    // Three guns give one each and the bunker gives two. A loop that stopped at the win would
    // leave a count of 1.
    EXPECT_EQ(Copies(hit).size(), 5u);
    // 10 - 50 = -40: health is not held at zero when a hit takes more than is left.
    EXPECT_EQ(live.life->CurrentHealth(), -40);
    EXPECT_EQ(dead1.life->CurrentHealth(), 0); // the dead take no damage
    // Two colliders mean two hits of 50 from the 500.
    EXPECT_EQ(bunkerLife->CurrentHealth(), 400);
    EXPECT_TRUE(blast->IsExploded);
    EXPECT_EQ(blast->EffectState, Ammo::EffectState::OnEffect);

    // It deals its damage once: later frames only count its life down, then it ends.
    blast->OnEffect();
    // A second round of hits would show up here as more damage effects than the five already
    // taken.
    EXPECT_EQ(Copies(hit).size(), 5u);
    Frames(15, kStep);
    // 15 frames are 0.3 s, longer than the blast's life of 0.2 s.
    EXPECT_FALSE(blast->gameObject().activeSelf());
    EXPECT_EQ(blast->EffectState, Ammo::EffectState::EndEffect);
}

// ---- the push -----------------------------------------------------------------------------------

struct PushCase {
    const char* name;
    Eng::Vec2 offset;   // target's position from the blast centre
    bool body;          // a dynamic body on the collider's own object
    bool bodyOnParent;  // the body sits on a parent object instead
    Eng::Vec2 push;     // expected force / shockForce
};

// Uses a shock force of 1, so the result is the bare push to compare with the table. The centre
// lies at (5, 5) and not at the origin, so a formula that used the target's position instead of
// its direction from the centre would fail.
Eng::Vec2 ExplodeEffectPush(Eng::Vec2 offset) {
    return Ammo::ExplodeEffect::ShockForce({5, 5, 0}, {5 + offset.x, 5 + offset.y, 0}, 1.0f);
}

// Each case is checked twice: the static formula by itself, then a real blast acting on a body for
// one physics step.
class ShockPush : public BattleProjectilesTest, public ::testing::WithParamInterface<PushCase> {};

TEST_P(ShockPush, AddsOneMinusTheUnitDirectionTimesTheShockForce) {
    const PushCase& c = GetParam();
    // With these values force * step / mass is 100 * 0.02 / 2 = 1, so the expected velocity has
    // the same numbers as the push in the table.
    constexpr float kForce = 100.0f, kMass = 2.0f;
    const Eng::Vec2 centre{5.0f, 5.0f};
    EXPECT_NEAR(ExplodeEffectPush(c.offset).x, c.push.x, 1e-4f);
    EXPECT_NEAR(ExplodeEffectPush(c.offset).y, c.push.y, 1e-4f);

    auto* holder = Eng::GameObject::Create("Holder");
    holder->SetActive(false);
    holder->transform().SetPosition({centre.x + c.offset.x, centre.y + c.offset.y, 0});
    Eng::GameObject* target = holder;
    // Here the collider sits on the child and the body on the holder. The blast finds the child,
    // which has no body of its own.
    if (c.bodyOnParent) target = Eng::GameObject::Create("Child", &holder->transform());
    target->SetLayer(kTargetLayer);
    // Stays null in the case without a body. There the test checks the formula and that the blast
    // gets past a collider it cannot push.
    Eng::Rigidbody2D* body = nullptr;
    if (c.body || c.bodyOnParent) {
        body = holder->AddComponent<Eng::Rigidbody2D>();
        body->SetMass(kMass);
    }
    target->AddComponent<Eng::CircleCollider2D>()->SetRadius(0.2f);
    holder->SetActive(true);

    Eng::GameObject* blastTpl = ExplosionTemplate(3.0f, 0, kForce, 1u << kTargetLayer, DamageTemplate(0));
    Spawn(blastTpl, centre)->GetComponent<Ammo::ExplodeEffect>()->StartEffect();
    // The force acts for one step, so the expected velocity holds only if the next frame runs
    // exactly one. The count is taken before and compared after.
    const uint64_t steps = Eng::PhysicsWorld2D::Get().stepCount();
    Frame(kStep);
    ASSERT_EQ(Eng::PhysicsWorld2D::Get().stepCount(), steps + 1);
    // The formula still gives (0, 1) for the body on the parent, but the blast does not apply it,
    // so that body must remain at rest.
    const Eng::Vec2 expected = c.bodyOnParent ? Eng::Vec2{} : c.push * (kForce * kStep / kMass);
    if (body) {
        EXPECT_NEAR(body->velocity().x, expected.x, 1e-3f);
        EXPECT_NEAR(body->velocity().y, expected.y, 1e-3f);
    }
}

// The push is (1, 1) minus the unit direction from centre to target, so distance does not matter:
// 2 m below gives (1, 1) - (0, -1) = (1, 2). The diagonal gives (1 - 0.6, 1 - 0.8) = (0.4, 0.2).
// At the centre, or within 4e-6 of it, the direction counts as zero and (1, 1) is left.
INSTANTIATE_TEST_SUITE_P(
    Table, ShockPush,
    ::testing::Values(PushCase{"right", {1, 0}, true, false, {0, 1}},
                      PushCase{"left", {-1, 0}, true, false, {2, 1}},
                      PushCase{"above", {0, 1}, true, false, {1, 0}},
                      PushCase{"below", {0, -2}, true, false, {1, 2}},
                      PushCase{"diagonal", {0.6f, 0.8f}, true, false, {0.4f, 0.2f}},
                      PushCase{"atTheCentre", {0, 0}, true, false, {1, 1}},
                      PushCase{"withinCutOff", {4e-6f, 0}, true, false, {1, 1}},
                      PushCase{"noBody", {1, 0}, false, false, {0, 1}},
                      PushCase{"bodyOnTheParentIsNotPushed", {1, 0}, false, true, {0, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the fan of rays ----------------------------------------------------------------------------

struct FanTarget {
    float angle;    // degrees from the effect's up axis, counter-clockwise
    float distance; // from the centre
    float size;     // box side
    int hits;       // expected damage effects on it
};

struct FanCase {
    const char* name;
    float rotation; // effect's z rotation
    int rayCount;
    float angle;
    float radius;
    std::vector<FanTarget> targets;
};

class FanRays : public BattleProjectilesTest, public ::testing::WithParamInterface<FanCase> {};

// Places small boxes by angle, fires one fan and counts the damage effects under each box. As a
// ray that reaches a box takes one effect, the count for a box is the number of rays that reached
// it.
TEST_P(FanRays, HitsWhatEachRayReaches) {
    const FanCase& c = GetParam();
    const Eng::Vec2 centre{0.0f, 0.0f};
    std::vector<Eng::GameObject*> objects;
    for (const auto& t : c.targets) {
        // The effect's rotation is added to the target's angle, so the targets turn with the fan
        // and the expected hits stay the same.
        const float a = (t.angle + c.rotation) * 0.017453292f;
        // Up turned counter-clockwise by a: (-sin a, cos a).
        TestLife* life = Target("T", {centre.x - std::sin(a) * t.distance, centre.y + std::cos(a) * t.distance},
                                kTargetLayer, 100, {t.size, t.size});
        objects.push_back(&life->gameObject());
    }
    Eng::GameObject* hit = DamageTemplate(1);
    Eng::GameObject* fanTpl = ExplosionTemplate(c.radius, 1, 0.0f, 1u << kTargetLayer, hit, true);
    auto* fanTemplate = fanTpl->GetComponent<Ammo::FanExplodeEffect>();
    // Written to the template before Spawn takes its copy, because the copy gets its settings from
    // there.
    fanTemplate->rayCount = c.rayCount;
    fanTemplate->angle = c.angle;
    auto* fan = Spawn(fanTpl, centre, c.rotation)->GetComponent<Ammo::FanExplodeEffect>();
    fan->StartEffect();

    // Read straight after StartEffect, while the damage effects still hang under the boxes.
    auto hits = HitsByParent(hit);
    for (size_t i = 0; i < objects.size(); ++i)
        EXPECT_EQ(hits[objects[i]], c.targets[i].hits) << "target " << i << " at " << c.targets[i].angle;
    // Fewer than two rays give no spacing to divide the angle by. The effect falls back to one ray
    // and logs one message about it.
    if (c.rayCount < 2) {
        EXPECT_EQ(log.CountContaining("[FanExplodeEffect] rayCount"), 1);
    }
}

// Puts a box on each ray. Nine rays over 90 degrees are 90 / 8 = 11.25 apart, from -45 to 45. At 3
// m neighbours lie about 0.59 m apart, so a 0.2 m box meets just its own ray. `count` must be at
// least 2, since the spacing divides by count - 1.
std::vector<FanTarget> OnEveryRay(int count, float angle, float distance) {
    std::vector<FanTarget> out;
    for (int i = 0; i < count; ++i) out.push_back({angle / float(count - 1) * float(i) - angle / 2.0f, distance, 0.2f, 1});
    return out;
}

// The extra boxes must stay untouched. 5.625 degrees is halfway between the rays at 0 and 11.25,
// which pass about 0.29 m from that box's centre. The box at 4.5 m has its near side at 4.4 m,
// past the radius of 4.
FanCase DefaultFan() {
    FanCase c{"nineRaysOver90", 0.0f, 9, 90.0f, 4.0f, OnEveryRay(9, 90.0f, 3.0f)};
    c.targets.push_back({5.625f, 3.0f, 0.2f, 0});   // between two rays
    c.targets.push_back({0.0f, 4.5f, 0.2f, 0});     // beyond the radius
    c.targets.push_back({180.0f, 2.0f, 0.2f, 0});   // behind
    return c;
}

// Only the rotation differs, so the expected hits carry over. A fan that ignored its own rotation
// would miss the boxes that moved with it.
FanCase Turned() {
    FanCase c = DefaultFan();
    c.name = "turnedWithTheEffect";
    c.rotation = 90.0f;
    return c;
}

// The wide wall is 10 m across with its near side at 7 - 5 = 2 m. The outer rays at 45 degrees
// reach that side after about 2.83 m, inside the radius of 4, so all nine hit it. With three rays
// over 60 degrees the spacing is 30, which leaves the box at 45 outside.
INSTANTIATE_TEST_SUITE_P(
    Table, FanRays,
    ::testing::Values(DefaultFan(), Turned(),
                      FanCase{"threeRaysOver60", 0.0f, 3, 60.0f, 4.0f, {{-30, 3, 0.2f, 1}, {0, 3, 0.2f, 1}, {30, 3, 0.2f, 1}, {45, 3, 0.2f, 0}}},
                      // One wide wall across the whole fan takes every ray.
                      FanCase{"oneColliderManyRays", 0.0f, 9, 90.0f, 4.0f, {{0, 7, 10.0f, 9}}},
                      // Fewer than two rays: one ray along up, never a NaN direction.
                      FanCase{"oneRay", 0.0f, 1, 90.0f, 4.0f, {{0, 3, 0.2f, 1}, {-45, 3, 0.2f, 0}, {45, 3, 0.2f, 0}}},
                      FanCase{"noRays", 0.0f, 0, 90.0f, 4.0f, {{0, 3, 0.2f, 1}, {-45, 3, 0.2f, 0}}},
                      // A zero radius: each ray is a point query at the centre.
                      FanCase{"zeroRadius", 0.0f, 9, 90.0f, 0.0f, {{0, 0, 1.0f, 9}, {0, 3, 0.2f, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Checks the directions without physics. The angle is recovered with atan2(-x, y), the reverse of
// turning up counter-clockwise into (-sin a, cos a).
TEST(FanRayDirection, SpreadsEvenlyAboutTheUpAxis) {
    for (int i = 0; i < 9; ++i) {
        const Eng::Vec2 d = Ammo::FanExplodeEffect::RayDirection(Eng::Quat::identity(), 90.0f, 9, i);
        const float expected = -45.0f + 11.25f * static_cast<float>(i);
        EXPECT_NEAR(std::atan2(-d.x, d.y) * 57.29578f, expected, 1e-3f) << i;
        EXPECT_NEAR(d.magnitude(), 1.0f, 1e-5f);
    }
    // A count of 1 would divide by zero in the spacing, and 0 or below has no meaning as a number
    // of rays. These counts give plain up.
    for (int count : {1, 0, -3}) {
        const Eng::Vec2 d = Ammo::FanExplodeEffect::RayDirection(Eng::Quat::identity(), 90.0f, count, 0);
        EXPECT_FLOAT_EQ(d.x, 0.0f);
        EXPECT_FLOAT_EQ(d.y, 1.0f);
    }
}

// ---- health -------------------------------------------------------------------------------------

enum class Op { Damage, Heal, Set };

struct HealthCase {
    const char* name;
    // editorHealth is added to maxHealth when the unit wakes, and the sum is held to the maximum:
    // 100 with -80 starts at 20, while 100 with 50 starts at 100.
    int maxHealth, editorHealth;
    std::vector<std::pair<Op, int>> ops;
    int health;
    // The exact order is compared. On a fatal hit the action comes first, then the died graphic,
    // and the damage graphic last.
    std::vector<std::string> calls; // "action" = OnDiedAction; graphics as TestLife names them
};

class Health : public BattleProjectilesTest, public ::testing::WithParamInterface<HealthCase> {};

// Everything is set before the unit is activated, because waking works out the starting health and
// can already kill it. The operations then run in order, and the result and the recorded calls are
// compared.
TEST_P(Health, FollowsTheHealthRules) {
    const HealthCase& c = GetParam();
    auto* go = Eng::GameObject::Create("Unit");
    go->SetActive(false);
    auto* life = go->AddComponent<TestLife>();
    life->maxHealth = c.maxHealth;
    life->SetEditorCurrentHealth(c.editorHealth);
    // Attached before activation, or the "action" of a unit that dies at waking would be lost.
    life->OnDiedAction += Eng::Event<>::Handler([life] { life->calls.push_back("action"); });
    go->SetActive(true);
    // All three operations are relative, SetHealth too: it adds its value as OnHealth does but
    // shows no graphic. 100 - 20 and then Set 10 gives 90, not 10.
    for (auto [op, v] : c.ops) {
        if (op == Op::Damage) life->OnDamage(v);
        else if (op == Op::Heal) life->OnHealth(v);
        else life->SetHealth(v);
        // The maximum holds after each step, not only at the end. There is no matching lower
        // bound, so health may go far below zero.
        EXPECT_LE(life->CurrentHealth(), life->maxHealth);
    }
    EXPECT_EQ(life->CurrentHealth(), c.health);
    EXPECT_EQ(life->IsAlive(), c.health > 0);
    // Also catches calls that ought to be absent, such as a second death or a damage graphic on a
    // unit that is already dead.
    EXPECT_EQ(life->calls, c.calls);
}

// Worked through: healOnTheDead goes 100 - 120 = -20, then +5 = -15, which is still dead, so the
// death calls come again before "heal". Damage behaves differently: once a unit is dead, even -50
// neither revives it nor shows anything. INT_MIN as damage is a huge gain that ends at the maximum
// of 100.
INSTANTIATE_TEST_SUITE_P(
    Table, Health,
    ::testing::Values(
        HealthCase{"fatalHitDiesThenDamageGraphic", 100, -80, {{Op::Damage, 30}}, -10, {"action", "died", "damage"}},
        HealthCase{"hitThatLeavesHealth", 100, 0, {{Op::Damage, 30}}, 70, {"damage"}},
        HealthCase{"negativeDamageClampsAtMax", 100, 0, {{Op::Damage, 30}, {Op::Damage, -50}}, 100, {"damage", "damage"}},
        HealthCase{"deadTakeNoDamageAndDieOnce", 100, 0, {{Op::Damage, 100}, {Op::Damage, 10}, {Op::Damage, -50}}, 0,
                   {"action", "died", "damage"}},
        HealthCase{"editorBonusClampsAtWake", 100, 50, {}, 100, {}},
        HealthCase{"zeroMaxDiesAtWake", 0, 0, {}, 0, {"action", "died"}},
        // Health clamped down to a maximum of 0 or below is still dead.
        HealthCase{"bonusClampedToZeroMaxDiesAtWake", 0, 5, {}, 0, {"action", "died"}},
        HealthCase{"bonusClampedToNegativeMaxDiesAtWake", -10, 20, {}, -10, {"action", "died"}},
        HealthCase{"healClampedToZeroMaxDiesAgain", 0, 0, {{Op::Heal, 10}}, 0, {"action", "died", "action", "died", "heal"}},
        HealthCase{"healClampsAndShows", 100, 0, {{Op::Damage, 20}, {Op::Heal, 50}}, 100, {"damage", "heal"}},
        HealthCase{"setHealthShowsNothing", 100, 0, {{Op::Damage, 20}, {Op::Set, 10}}, 90, {"damage"}},
        // Healing does not test for death: a heal that leaves health at or below zero dies again.
        HealthCase{"healOnTheDead", 100, 0, {{Op::Damage, 120}, {Op::Heal, 5}}, -15,
                   {"action", "died", "damage", "action", "died", "heal"}},
        // Extreme damage saturates instead of overflowing.
        HealthCase{"extremeNegativeDamage", 100, 0, {{Op::Damage, INT_MIN}}, 100, {"damage"}},
        HealthCase{"extremeDamage", 100, 0, {{Op::Damage, INT_MAX}}, 100 - INT_MAX, {"action", "died", "damage"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Takes a gun, an obstacle and a soldier through death in turn. The shot-down recorder made for
// the gun stays subscribed to the end and is used again for the soldier.
TEST_F(BattleProjectilesTest, EachKindOfHealthDiesItsOwnWay) {
    using Ammo::WeaponState;
    // A gun: its weapon is destroyed once (its report announces it) and it turns black.
    auto* gunObject = Eng::GameObject::Create("Gun");
    gunObject->SetActive(false);
    auto* weapon = AddEntity<Ammo::MachineGun>(*gunObject);
    auto* report = gunObject->AddComponent<Ammo::WeaponReport>();
    report->weapon = weapon;
    report->idInventoryItem = IDInventoryItem::Howitzer_105mm;
    auto* sprite = gunObject->AddComponent<Eng::SpriteRenderer>();
    auto* cannon = gunObject->AddComponent<MorvaGames::EntityLife::LifeCannonController>();
    cannon->maxHealth = 50;
    cannon->weapon = weapon;
    cannon->weaponSprite.emplace_back(sprite);
    gunObject->SetActive(true);
    // Subscribed after the gun is active, so the counts cover the destruction and nothing
    // published while it woke.
    BusRecorder<Ammo::ShotDownPayload> shotDown;
    BusRecorder<Ammo::WeaponStatePayload> states;
    cannon->OnDamage(60);
    // The first hit already left 50 - 60 = -10. This one reaches a dead gun and must not bring
    // another report or another change of state.
    cannon->OnDamage(60);
    ASSERT_EQ(shotDown.payloads.size(), 1u);
    EXPECT_EQ(shotDown.payloads[0].IDInventory, 1);
    EXPECT_FALSE(shotDown.payloads[0].IsEnemyReport);
    ASSERT_EQ(states.payloads.size(), 1u);
    EXPECT_EQ(weapon->State(), WeaponState::Destroyed);
    EXPECT_EQ(sprite->color.r, 0.0f);
    // Only the colour goes to black; the sprite stays opaque.
    EXPECT_EQ(sprite->color.a, 1.0f);

    // An obstacle: renderers and colliders off, the broken graphic on.
    auto* wall = Eng::GameObject::Create("Wall");
    wall->SetActive(false);
    auto* wallSprite = wall->AddComponent<Eng::SpriteRenderer>();
    auto* wallCollider = wall->AddComponent<Eng::BoxCollider2D>();
    auto* broken = Eng::GameObject::Create("Broken", &wall->transform());
    // Starts off, so finding it active afterwards can only come from the obstacle's death.
    broken->SetActive(false);
    auto* obstacle = wall->AddComponent<MorvaGames::EntityLife::LifeObstacleController>();
    obstacle->maxHealth = 10;
    obstacle->weaponSprite.emplace_back(wallSprite);
    obstacle->colliders.emplace_back(wallCollider);
    obstacle->brokenGraphic = broken;
    wall->SetActive(true);
    // Exactly all of the health: reaching 0 is enough to break the wall.
    obstacle->OnDamage(10);
    EXPECT_FALSE(wallSprite->enabled());
    EXPECT_FALSE(wallCollider->enabled());
    EXPECT_TRUE(broken->activeSelf());

    // A soldier: a kill of item 1000 with its side, the death colour, live and dead graphics.
    auto* soldier = Eng::GameObject::Create("Soldier");
    soldier->SetActive(false);
    auto* body = soldier->AddComponent<Eng::Rigidbody2D>();
    auto* capsule = soldier->AddComponent<Eng::CapsuleCollider2D>();
    auto* main = soldier->AddComponent<Eng::SpriteRenderer>();
    // A second renderer, because death treats the two differently: those in armySprite take the
    // colour at once, while mainArmySprite fades to it.
    auto* limb = Eng::GameObject::Create("Limb", &soldier->transform())->AddComponent<Eng::SpriteRenderer>();
    auto* corpse = Eng::GameObject::Create("Corpse", &soldier->transform());
    corpse->SetActive(false);
    auto* alive = Eng::GameObject::Create("Alive", &soldier->transform());
    auto* army = soldier->AddComponent<MorvaGames::Ingame::GameCharacter::LifeArmyController>();
    army->maxHealth = 100;
    army->isEnemy = true;
    army->dieColor = Eng::Color{0.3f, 0.3f, 0.3f, 1.0f};
    army->mainArmySprite = main;
    army->armySprite.emplace_back(limb);
    army->armyCollider.emplace_back(capsule);
    army->armyBody = body;
    army->graphicDestroy.emplace_back(corpse);
    army->graphicLive.emplace_back(alive);
    bool diedAction = false;
    army->OnDiedAction += Eng::Event<>::Handler([&] { diedAction = true; });
    soldier->SetActive(true);
    // Drops the gun's report, so the count of one below belongs to the soldier.
    shotDown.payloads.clear();
    army->OnDamage(100);
    EXPECT_TRUE(diedAction);
    ASSERT_EQ(shotDown.payloads.size(), 1u);
    EXPECT_EQ(shotDown.payloads[0].IDInventory, 1000);
    EXPECT_TRUE(shotDown.payloads[0].IsEnemyReport);
    EXPECT_FLOAT_EQ(limb->color.r, 0.3f); // at once
    EXPECT_FLOAT_EQ(main->color.r, 1.0f); // fades over 0.2 s
    // 6 * 0.05 = 0.3 s, longer than the fade of 0.2 s.
    Frames(6, 0.05f);
    EXPECT_FLOAT_EQ(main->color.r, 0.3f);
    EXPECT_TRUE(corpse->activeSelf());
    EXPECT_FALSE(alive->activeSelf());
    // Called by hand here. It switches the soldier's colliders off and makes the body static, so
    // the fallen body no longer moves or gets in the way.
    army->SetDeActive();
    EXPECT_FALSE(capsule->enabled());
    EXPECT_EQ(body->bodyType(), Eng::RigidbodyType2D::Static);
}

// ---- grenade, orientation and trail -------------------------------------------------------------

TEST_F(BattleProjectilesTest, GrenadeIsThrownByItsChildsPositionAndBlowsUpAtIt) {
    // No damage and an empty mask: the blast touches nothing, and the test can look only at where
    // and when it goes off.
    Eng::GameObject* hit = DamageTemplate(0);
    Eng::GameObject* blastTpl = ExplosionTemplate(1.0f, 0, 0.0f, 0u, hit);
    Eng::GameObject* tpl = Eng::Assets::CreateTemplate("Grenade");
    tpl->SetActive(false);
    auto* body = tpl->AddComponent<Eng::Rigidbody2D>();
    body->SetMass(0.5f);
    // The grenade cannot turn in flight, so its child keeps the same offset of (0.5, 0.25) from
    // it.
    body->SetFreezeRotation(true);
    tpl->AddComponent<Eng::CircleCollider2D>()->SetRadius(0.1f);
    auto* grenade = AddEntity<Ammo::Grenade>(*tpl);
    grenade->rgb2DBullet = body;
    grenade->timeToExplode = 0.5f;
    grenade->effectUsing = blastTpl->GetComponent<Ammo::Effect>();
    auto* child = Eng::GameObject::Create("ForceAngular", &tpl->transform());
    child->transform().SetLocalPosition({0.5f, 0.25f, 0.0f});
    // Each copy has to follow its own child. If a copy still pointed at the template's child, the
    // force would not include the place where the copy was spawned.
    grenade->forceAngular = &child->transform();

    Eng::GameObject* thrown = Spawn(tpl, {10.0f, 5.0f});
    Frame(kStep);
    // Force = the child's world position (10.5, 5.25), for one step, on 0.5 kg.
    const Eng::Vec2 v = thrown->GetComponent<Eng::Rigidbody2D>()->velocity();
    // 10.5 * 0.02 / 0.5 = 0.42 m/s, and in the same way 0.21 m/s upwards.
    EXPECT_NEAR(v.x, 10.5f * kStep / 0.5f, 1e-3f);
    EXPECT_NEAR(v.y, 5.25f * kStep / 0.5f, 1e-3f);
    Frames(25, kStep); // 0.5 s in all, and a frame to spare
    EXPECT_FALSE(thrown->activeSelf());
    const Eng::Vec3 childAt = thrown->transform().Find("ForceAngular")->position();
    ASSERT_EQ(Copies(blastTpl).size(), 1u);
    Eng::GameObject* blast = Copies(blastTpl)[0];
    EXPECT_TRUE(blast->GetComponent<Ammo::ExplodeEffect>()->IsExploded);
    // At about 0.42 m/s the grenade moves less than 0.01 m in a step, so the tolerance of 0.1
    // still tells the child's position from the grenade's own, which is 0.5 m away.
    EXPECT_NEAR(blast->transform().position().x, childAt.x, 0.1f);
    // The speed is cleared when the grenade goes out, so a copy taken again from the pool does not
    // start with the last throw's motion.
    EXPECT_FLOAT_EQ(thrown->GetComponent<Eng::Rigidbody2D>()->velocity().x, 0.0f);
}

// Tries a damage effect, which needs a target, and a plain effect. A grenade can use neither, so
// it must end without drawing a copy from the effect's pool.
TEST_F(BattleProjectilesTest, GrenadeWhoseEffectIsNoAreaEffectGoesOutWithoutTakingCopies) {
    Eng::GameObject* hit = DamageTemplate(10);
    Eng::GameObject* plainTpl = Eng::Assets::CreateTemplate("Plain");
    plainTpl->SetActive(false);
    AddEntity<PlainEffect>(*plainTpl);
    for (Eng::GameObject* effectTpl : {hit, plainTpl}) {
        SCOPED_TRACE(effectTpl->name());
        Eng::GameObject* tpl = Eng::Assets::CreateTemplate("Grenade");
        tpl->SetActive(false);
        auto* grenade = AddEntity<Ammo::Grenade>(*tpl);
        grenade->timeToExplode = 0.1f;
        grenade->effectUsing = effectTpl->GetComponent<Ammo::Effect>();
        // Thrown several times from one template, so that copies piling up with each throw would
        // be noticed, and a returned grenade is tried as well.
        for (int i = 0; i < 3; ++i) {
            Eng::GameObject* thrown = Spawn(tpl, {0.0f, 0.0f});
            // 8 * 0.02 = 0.16 s, past the fuse of 0.1 s.
            Frames(8, kStep);
            EXPECT_FALSE(thrown->activeSelf()) << "it went out";
        }
        EXPECT_TRUE(Copies(effectTpl).empty()) << "no copy of the effect was taken";
    }
}

// The first half turns an object towards a target, both at limited speed and at once. The second
// half follows one shell through facing its flight, a pause and a resume, and being switched off.
TEST_F(BattleProjectilesTest, GraphicsFaceTheFlightOrTurnToTheirTarget) {
    auto* go = Eng::GameObject::Create("Turret");
    go->SetActive(false);
    auto* look = AddEntity<Ammo::LookAt2D>(*go);
    auto* target = Eng::GameObject::Create("Target");
    target->transform().SetPosition({-10.0f, -1.76f, 0.0f}); // about -170 degrees
    look->target = &target->transform();
    // From 170 to about -170 degrees is 20 degrees through 180 but 340 the other way, so a turn in
    // the wrong direction is easy to tell. One frame covers 12 of the 20.
    go->transform().SetRotation(Eng::Quat::Euler(0, 0, 170.0f));
    go->SetActive(true);
    Frame(1.0f / 60.0f);
    // At most 720/60 = 12 degrees, the short way across 180.
    EXPECT_NEAR(Eng::Mathf::DeltaAngle(170.0f, go->transform().eulerAngles().z), 12.0f, 0.05f);
    look->ignoreZFlip = true;
    look->forward = Ammo::ForwardAxis::Up;
    Frame(1.0f / 60.0f);
    // About -170 - 90 = -260, the same as 100 degrees. The turret stands near 182, so this is a
    // turn of some 82 degrees in one frame: with these two settings the limit of 12 does not
    // apply.
    const float wanted = std::atan2(-1.76f, -10.0f) * 57.29578f - 90.0f;
    EXPECT_NEAR(Eng::Mathf::DeltaAngle(wanted, go->transform().eulerAngles().z), 0.0f, 0.05f);

    auto* shell = Eng::GameObject::Create("Shell");
    shell->SetActive(false);
    auto* body = shell->AddComponent<Eng::Rigidbody2D>();
    // The graphic is a child, so it can be turned to the flight without turning the body.
    auto* graphic = Eng::GameObject::Create("Graphic", &shell->transform());
    auto* face = AddEntity<Ammo::FaceVelocity2D>(*shell);
    face->rb = body;
    face->graphic = &graphic->transform();
    auto* trail = shell->AddComponent<Eng::TrailRenderer>();
    auto* trailController = shell->AddComponent<Ammo::TrailController>();
    trailController->rb2D = body;
    trailController->trail = trail;
    shell->SetActive(true);
    EXPECT_TRUE(trail->emitting);
    // 0.0004 + 0.0004 = 0.0008. At such a speed the direction means little, and the graphic keeps
    // the angle it had.
    body->SetVelocity({0.02f, 0.02f}); // speed^2 below 0.001: left alone
    Frame(kStep);
    EXPECT_NEAR(graphic->transform().eulerAngles().z, 0.0f, 1e-3f);
    // This velocity points at 135 degrees. The graphic's front is its up axis, so 90 is taken off
    // and 45 is left.
    body->SetVelocity({-3.0f, 3.0f});
    Frame(kStep);
    EXPECT_NEAR(Eng::Mathf::DeltaAngle(135.0f - 90.0f, graphic->transform().eulerAngles().z), 0.0f, 0.5f);

    // Kept for comparison after the pause, which takes the body out of the simulation for three
    // frames and must give the same velocity back.
    const Eng::Vec2 before = body->velocity();
    trailController->Pause();
    EXPECT_FALSE(body->simulated());
    EXPECT_FALSE(trail->emitting);
    Frames(3, kStep);
    trailController->Resume();
    EXPECT_TRUE(body->simulated());
    EXPECT_TRUE(trail->emitting);
    EXPECT_NEAR(body->velocity().x, before.x, 1e-4f);
    // Switching the object off has to stop the trail too, so that it is not left emitting for the
    // next use.
    shell->SetActive(false);
    EXPECT_FALSE(trail->emitting);
}

// ---- the test battle ----------------------------------------------------------------------------

// In a data folder of its own: the test battle saves its squads' supply when it starts.
class TestBattleScene : public PersistenceTesting::PersistenceTest {};

// Loads the whole test battle and lets the first allied gun shell the first enemy gun until it
// falls. The angle is worked out from the mortar's own speed and gravity, so the test fails if the
// flight of the shells departs from that formula.
TEST_F(TestBattleScene, HowitzerShellsKillAnEnemyGunWhereTheAimingMathsSay) {
    // The content has to be registered before the scene that is built from it is loaded.
    Content::RegisterBattleContent();
    Eng::SceneManager::LoadSceneAsync(Content::kTestBattleScene);
    Frames(3, kStep);
    const Content::BattleSceneData& data = Content::TestBattleData();

    // Keyed by weaponId. Two guns with the same id would share an entry, and the size check below
    // would then fall short.
    std::map<int, Ammo::WeaponController*> guns;
    for (auto* c : Eng::Engine::FindObjectsByType<Ammo::WeaponController>())
        if (!c->gameObject().GetComponentInParent<MorvaGames::Ingame::GameCharacter::ArmyController>()) // not a soldier's gun
            guns[c->Weapon()->weaponId] = c;
    ASSERT_EQ(guns.size(), data.allyGuns.size() + data.enemyGuns.size());
    for (auto& p : data.enemyGuns) {
        EXPECT_EQ(guns[p.weaponId]->Weapon()->weaponDirection, Ammo::WeaponDirection::Left);
        EXPECT_NEAR(guns[p.weaponId]->transform().right().x, -1.0f, 1e-4f); // mirrored
    }
    auto* drag = Eng::Engine::FindAnyObjectByType<MorvaGames::CameraBehaviours::CameraDraging>();
    ASSERT_NE(drag, nullptr);
    EXPECT_EQ(drag->minBounds.x, data.cameraMinBounds.x);
    EXPECT_EQ(drag->maxBounds.y, data.cameraMaxBounds.y);

    Ammo::WeaponController* howitzer = guns[data.allyGuns[0].weaponId];
    Ammo::WeaponController* target = guns[data.enemyGuns[0].weaponId];
    // The initial velocity, the gravity and the shell in flight are read through the Mortar type,
    // so another kind of weapon in this place ends the test here.
    auto* mortar = dynamic_cast<Ammo::Mortar*>(howitzer->Weapon());
    ASSERT_NE(mortar, nullptr);
    auto* targetLife = target->GetComponent<LifeEntityController>();
    ASSERT_NE(targetLife, nullptr);
    const int startHealth = targetLife->CurrentHealth();

    BusRecorder<Ammo::ShotDownPayload> shotDown;
    BusRecorder<Ammo::WeaponFirePayload> fired;
    int shots = 0;
    // The squads in front of the guns fight meanwhile: their fallen report too (item 1000).
    auto gunReports = [&shotDown] {
        std::vector<Ammo::ShotDownPayload> out;
        for (const auto& p : shotDown.payloads)
            if (p.IDInventory != 1000) out.push_back(p);
        return out;
    };
    // Gives up after 2000 frames, which is 40 s of battle; otherwise it runs until the first gun
    // is reported down.
    for (int frame = 0; frame < 50 * 40 && gunReports().empty(); ++frame) {
        // One shell at a time: the next shot waits until the last shell has struck. Otherwise
        // shells could still be on their way when the target falls, and the number of shots would
        // no longer match its health.
        const bool shellInFlight = mortar->currentBallistic && mortar->currentBallistic->gameObject().activeSelf();
        if (mortar->State() == Ammo::WeaponState::Ready && !shellInFlight) {
            // The high arc onto the target's foot (the muzzle moves with the barrel, so twice);
            // the world's gravity matches the gun's.
            for (int pass = 0; pass < 2; ++pass) {
                const Eng::Vec3 muzzle = mortar->FireTransform()->position();
                const float x = target->transform().position().x - muzzle.x;
                // The point aimed at is 0.5 m above the target's origin, measured from the muzzle.
                const float h = target->transform().position().y + 0.5f - muzzle.y;
                const float v2 = mortar->initialVelocity * mortar->initialVelocity, g = mortar->gravity;
                // The part under the root in the launch angle formula. It is negative when the
                // point is out of reach at this speed, and the root would then be NaN.
                const float d = v2 * v2 - g * (g * x * x + 2.0f * h * v2);
                ASSERT_GE(d, 0.0f);
                // tan(angle) = (v2 + sqrt(d)) / (g * x), where the plus sign picks the steeper of
                // the two arcs. For example v = 20, g = 10, x = 20 and h = 0 give d = 120000 and
                // (400 + 346.4) / 200 = 3.73, about 75 degrees; the minus sign would give 15. x
                // must be positive, with the target to the right of the muzzle.
                howitzer->RotateController()->Rotate(std::atan((v2 + std::sqrt(d)) / (g * x)) * 57.29578f);
            }
            howitzer->OnAttackWeapon();
            ++shots;
        }
        Frame(kStep);
    }
    const auto reports = gunReports();
    // The loop ends with the first report, so a second one here would mean that another gun fell
    // in the same frame.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].IDInventory, static_cast<int>(IDEnemyInventoryItem::Howitzer_105mm));
    EXPECT_TRUE(reports[0].IsEnemyReport);
    EXPECT_EQ(target->Weapon()->State(), Ammo::WeaponState::Destroyed);
    // Division rounded up: 100 health at 40 a blast would need (100 + 39) / 40 = 3 shells. A miss
    // would raise the number of shots above this.
    EXPECT_EQ(shots, (startHealth + 39) / 40); // every shell struck home (40 a blast)
    // The recorder is not tied to the howitzer, so equal counts also mean that no other weapon
    // published a fire payload in the meantime.
    EXPECT_EQ(static_cast<int>(fired.payloads.size()), shots);
    // Its neighbours 20 m away took nothing.
    EXPECT_EQ(guns[data.enemyGuns[1].weaponId]->GetComponent<LifeEntityController>()->CurrentHealth(), startHealth);
}

} // namespace

// Plays a drag through the input queue, with a frame after each event so that the camera sees the
// pointer move in steps instead of one jump.
TEST_F(TestBattleScene, DraggingTheBattlefieldMovesTheCameraWithinItsBounds) {
    Content::RegisterBattleContent();
    Eng::SceneManager::LoadSceneAsync(Content::kTestBattleScene).task.Forget();
    Frames(2);
    Eng::GameObject* rig = Eng::GameObject::Find("CameraRig");
    ASSERT_NE(rig, nullptr);
    // The view follows the steered soldier: let go of it first, or it pulls the view back.
    MorvaMessage::MorvaPipe::Publish(MorvaGames::CameraBehaviours::CameraTrackingPayload{});
    const Content::BattleSceneData& data = Content::TestBattleData();
    // Read after the tracking was released, so the movement measured below comes from the drag.
    const Eng::Vec3 start = rig->transform().position();

    // Drag from the middle of the screen to the left: the view moves right.
    Eng::Input::QueuePointerDown(0, {960, 540});
    // The press gets a frame of its own, so the drag begins at 960 before the first move arrives.
    Frame();
    // Ten moves of 60 pixels take the pointer from 960 to 360.
    for (int i = 1; i <= 10; ++i) {
        Eng::Input::QueuePointerMove(0, {960.0f - 60.0f * static_cast<float>(i), 540});
        Frame();
    }
    // Released where the last move ended, so letting go adds no further distance.
    Eng::Input::QueuePointerUp(0, {360, 540});
    Frame();
    const Eng::Vec3 moved = rig->transform().position();
    EXPECT_GT(moved.x, start.x);
    // The bounds are checked as well as the direction, because a drag of 600 pixels may carry the
    // view up to its limit.
    EXPECT_GE(moved.x, data.cameraMinBounds.x);
    EXPECT_LE(moved.x, data.cameraMaxBounds.x);
    // The pointer stayed at 540 throughout, so a sideways drag must leave the height alone.
    EXPECT_NEAR(moved.y, start.y, 1e-3);
}
