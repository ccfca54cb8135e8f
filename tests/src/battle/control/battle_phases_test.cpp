// The scripted phases on their own: enemy guns spawned where the level says and judged by the
// guns' states only, completion and failure exactly once with the cause published first, the
// force-complete message, the checkpoint, the banner that ends a combined phase, and objects
// shown only during chosen kinds of phase.
#include "tests/support/BattleWorld.h"
#include "content/battle/BattleContent.h"
#include "content/battle/SoldierTemplates.h"
#include "src/battle/ammunition/WeaponController.h"
#include "src/battle/characters/ArmyAllyManager.h"
#include "src/battle/characters/ArmyEnemyManager.h"
#include "src/battle/control/ActiveObjectInScripting.h"
#include "src/battle/control/GameBattleScope.h"
#include "src/battle/control/GameState.h"
#include "src/battle/control/ScriptingArtilleryController.h"
#include "src/battle/control/ScriptingOffensiveController.h"
#include "src/battle/control/ScriptingUITransition.h"
#include "src/battle/entity_system/UpdateSystemManager.h"
#include "src/core/message/MorvaPipe.h"
#include "tests/support/EngineFixture.h"

#include "engine/assets/Assets.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/platform/Random.h"
#include "engine/ui/UI.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace {

namespace GBC = Velk21::GameBattleController;
namespace GC = MorvaGames::Ingame::GameCharacter;
namespace Ammo = MorvaGames::Velk43::Ammunition;
using MorvaMessage::MorvaPipe;

// Float ranges answer min + t * (max - min) for the scripted t values, in turn.
class ScriptedRandom : public Eng::RandomService {
public:
    explicit ScriptedRandom(std::deque<float> t) : _t(std::move(t)) {}
    float Range(float a, float b) override {
        const float t = _t.empty() ? 0.0f : _t.front();
        if (!_t.empty()) _t.pop_front();
        return a + t * (b - a);
    }

private:
    std::deque<float> _t;
};

class PhaseTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        TestSupport::StartBattleWorld(100, 400);
        MorvaGames::EntitySystem::GameStatePayload playing{MorvaGames::EntitySystem::GameState::Playing};
        MorvaPipe::Publish(playing);
    }
    void TearDown() override { Eng::Random::ResetService(); }

    Ammo::WeaponController* GunTemplate(const char* weapon) {
        return Eng::Assets::GetTemplate(Content::WeaponTemplateKey(weapon))->GetComponent<Ammo::WeaponController>();
    }
    Ammo::WeaponController* AllyGun(float x) {
        Eng::GameObject* go = Eng::Instantiate(GunTemplate("howitzer_105")->gameObject(), Eng::Vec3{x, 0.5f, 0}, Eng::Quat::identity());
        return go->GetComponent<Ammo::WeaponController>();
    }
    // An artillery phase with the given enemy entries and player guns, started (its start hook has run).
    GBC::ScriptingArtilleryController* Artillery(std::vector<GBC::WeaponLevelDataConfig> entries,
                                                 std::vector<Ammo::WeaponController*> allies) {
        auto* go = Eng::GameObject::Create("Artillery");
        auto* phase = go->AddComponent<GBC::ScriptingArtilleryController>();
        phase->artilleryEnemyLevelDataConfigs.push_back({std::move(entries)});
        for (auto* a : allies) phase->allyWeapon.emplace_back(a);
        phase->pointFocus = &Eng::GameObject::Create("Focus")->transform();
        Frame();
        return phase;
    }
    void Start(GBC::ScriptingController* phase) {
        phase->StartScripting([this] { order.push_back("complete"); }, [this] { order.push_back("fail"); });
    }
    static void Destroy(Ammo::WeaponController* gun) { gun->weapon->ChangeState(Ammo::WeaponState::Destroyed); }

    std::vector<std::string> order;
    std::shared_ptr<MorvaMessage::IDisposable> causes = MorvaPipe::Subscriber<GBC::GameResultPayload>(
        MorvaMessage::Handler<GBC::GameResultPayload>([this](GBC::GameResultPayload p) {
            order.push_back("cause " + std::to_string(static_cast<int>(p.CauseLose)));
        }));
    ~PhaseTest() override { causes->Dispose(); }
};

TEST_F(PhaseTest, EnemyGunsSpawnFacingLeftWithGapsThatAccumulatePerEntryAndTheLastOneDownCompletesOnce) {
    // t = 0 gives a gap of 2 steps, t = 1 one of 5.
    Eng::Random::SetService(std::make_shared<ScriptedRandom>(std::deque<float>{0.0f, 1.0f, 1.0f}));
    GBC::WeaponLevelDataConfig a{1.0f, 0, 0, 100.0f, 2.0f, 2, GunTemplate("enemy_howitzer_105")};
    GBC::WeaponLevelDataConfig none{1.0f, 0, 0, 300.0f, 2.0f, 0, GunTemplate("enemy_howitzer_105")};
    GBC::WeaponLevelDataConfig b{1.0f, 0, 0, 150.0f, 3.0f, 1, GunTemplate("enemy_howitzer_105")};
    auto* phase = Artillery({a, none, b}, {AllyGun(5)});
    Start(phase);
    const auto& guns = phase->EnemyWeapons();
    ASSERT_EQ(guns.size(), 3u);
    // x = start + step * k + r, with k over all entries and r summed within the entry.
    const float expected[] = {100.0f + 0 + 4.0f, 100.0f + 2.0f + 4.0f + 10.0f, 150.0f + 3.0f * 2 + 15.0f};
    for (size_t i = 0; i < guns.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(guns[i]->transform().position().x, expected[i], 1e-3f);
        EXPECT_NEAR(guns[i]->transform().position().y, 1.0f, 1e-3f);
        EXPECT_EQ(guns[i]->weapon->weaponId, -1);
        EXPECT_EQ(guns[i]->weapon->weaponDirection, Ammo::WeaponDirection::Left);
        EXPECT_TRUE(guns[i]->gameObject().activeInHierarchy());
    }
    Destroy(guns[0].get());
    Destroy(guns[2].get());
    EXPECT_TRUE(order.empty());
    Destroy(guns[1].get());
    EXPECT_EQ(order, std::vector<std::string>{"complete"});
    EXPECT_FALSE(phase->IsRunning());
    MorvaPipe::Publish(Ammo::ShotDownPayload{1, true});
    MorvaPipe::Publish(GBC::ScriptingForceCompletePayload{false});
    EXPECT_EQ(order, std::vector<std::string>{"complete"});
}

TEST_F(PhaseTest, LosingEveryPlayerGunFailsOnceWithTheArtilleryCausePublishedFirst) {
    auto* first = AllyGun(5);
    auto* second = AllyGun(15);
    auto* phase = Artillery({{1.0f, 0, 0, 100.0f, 2.0f, 1, GunTemplate("enemy_howitzer_105")}}, {first, second});
    Start(phase);
    Destroy(first);
    MorvaPipe::Publish(Ammo::ShotDownPayload{1000, false}); // a soldier's death does not decide it
    EXPECT_TRUE(order.empty());
    Destroy(second);
    EXPECT_EQ(order, (std::vector<std::string>{"cause 1", "fail"}));
    MorvaPipe::Publish(Ammo::ShotDownPayload{1, false});
    EXPECT_EQ(order.size(), 2u);
}

TEST_F(PhaseTest, WithNoEnemyGunAnyEnemyReportCompletesAndForceCompleteActsOnlyWhileRunning) {
    auto* idle = Artillery({}, {AllyGun(5)});
    MorvaPipe::Publish(GBC::ScriptingForceCompletePayload{false}); // nothing runs
    EXPECT_TRUE(order.empty());
    Start(idle);
    MorvaPipe::Publish(Ammo::ShotDownPayload{1000, true}); // an enemy soldier fell
    EXPECT_EQ(order, std::vector<std::string>{"complete"});
    order.clear();
    Start(idle); // a second start keeps a single force-complete handler
    MorvaPipe::Publish(GBC::ScriptingForceCompletePayload{false});
    EXPECT_EQ(order, (std::vector<std::string>{"cause 1", "fail"}));
}

TEST_F(PhaseTest, TheCombinedPhaseEndsWithItsBannerAndObjectsFollowThePhaseKinds) {
    auto* canvas = Eng::CreateUIObject("Canvas");
    canvas->AddComponent<Eng::Canvas>();
    auto* area = Eng::CreateUIObject("Area", &canvas->transform());
    auto* bannerObject = Eng::CreateUIObject("Banner", &area->transform());
    auto* banner = bannerObject->AddComponent<Eng::CanvasGroup>();
    auto* text = Eng::CreateUIObject("Text", &bannerObject->transform())->AddComponent<Eng::Text>();
    bannerObject->SetActive(false);
    auto* transition = area->AddComponent<GBC::ScriptingUITransition>();
    transition->uiTransition = banner;
    transition->txtText = text;
    auto fade = [](float from, float to) {
        auto t = std::make_shared<MorvaGames::Core::UINavigator::AnimationTransition>();
        t->duration = 0.2f;
        t->alphaBefore = from;
        t->alphaAfter = to;
        t->scaleBefore = t->scaleAfter = {1, 1, 1};
        return t;
    };
    transition->animIn = fade(0, 1);
    transition->animOut = fade(1, 0);
    auto* shown = Eng::GameObject::Create("OnlyInOffensives");
    auto* chooser = Eng::GameObject::Create("Chooser")->AddComponent<GBC::ActiveObjectInScripting>();
    chooser->activeObjects.emplace_back(shown);
    chooser->scriptingTypeActive = {GBC::ScriptingType::Offensive};

    auto* phase = Artillery({}, {AllyGun(5)});
    phase->scriptingType = GBC::ScriptingType::OffensiveWithArtillery;
    Start(phase);
    EXPECT_TRUE(bannerObject->activeSelf());
    EXPECT_FALSE(shown->activeSelf());
    float elapsed = 0.0f;
    while (order.empty() && elapsed < 5.0f) {
        Frame(0.02f);
        elapsed += 0.02f;
    }
    EXPECT_EQ(order, std::vector<std::string>{"complete"});
    EXPECT_NEAR(elapsed, 0.2f + 2.0f + 0.2f, 0.1f);
    EXPECT_FALSE(bannerObject->activeSelf());
    EXPECT_NE(text->text().find("scripting_3"), std::string::npos); // no string table here: the marker names the key

    MorvaPipe::Publish(GBC::ScriptingRunningPayload{GBC::ScriptingType::Offensive});
    EXPECT_TRUE(shown->activeSelf());
    MorvaPipe::Publish(GBC::ScriptingRunningPayload{GBC::ScriptingType::None});
    EXPECT_TRUE(shown->activeSelf());
    MorvaPipe::Publish(GBC::ScriptingRunningPayload{GBC::ScriptingType::Artillery});
    EXPECT_FALSE(shown->activeSelf());
    Frames(200, 0.02f); // the banners started here run to their end
}

class OffensiveTest : public PhaseTest {
protected:
    GBC::ScriptingOffensiveController* Offensive(std::vector<float> allyX, float checkpointX) {
        auto* go = Eng::GameObject::Create("Offensive");
        allies = go->AddComponent<GC::ArmyAllyManager>();
        enemies = go->AddComponent<GC::ArmyEnemyManager>();
        auto* phase = go->AddComponent<GBC::ScriptingOffensiveController>();
        GBC::OffensiveDataLevel level;
        auto* soldier = Eng::Assets::GetTemplate(Content::SoldierTemplateKey("ally_rifleman"))->GetComponent<GC::ArmyController>();
        for (float x : allyX) {
            auto* at = Eng::GameObject::Create("Spawn");
            at->transform().SetPosition({x, 0.6f, 0});
            level.allyData.push_back({soldier, &at->transform(), IDInventoryItem::None});
        }
        phase->offensiveLevelData.offensiveData = {level};
        phase->armyAllyManager = allies;
        phase->armyEnemyManager = enemies;
        camera = Eng::GameObject::Create("Camera");
        phase->cameraTransform = &camera->transform();
        auto* flag = Eng::GameObject::Create("CheckPoint");
        flag->SetLayer(Content::BattleLayers::Checkpoint);
        flag->transform().SetPosition({checkpointX, 2.0f, 0});
        auto* zone = flag->AddComponent<Eng::BoxCollider2D>();
        zone->SetSize({1.0f, 6.0f});
        zone->SetIsTrigger(true);
        auto* trigger = flag->AddComponent<GBC::CheckPointTrigger>();
        trigger->layerMask = Content::BattleLayers::Bit(Content::BattleLayers::AllyUnit);
        phase->completeTrigger = trigger;
        Frame();
        return phase;
    }
    GC::ArmyAllyManager* allies = nullptr;
    GC::ArmyEnemyManager* enemies = nullptr;
    Eng::GameObject* camera = nullptr;
};

TEST_F(OffensiveTest, TwoSoldiersAtTheCheckpointCompleteOnceAndBothRaiseTheFlag) {
    std::vector<GC::ArmyController*> picked;
    auto pick = MorvaPipe::Subscriber<GC::PickCharacterPayload>(
        MorvaMessage::Handler<GC::PickCharacterPayload>([&](GC::PickCharacterPayload p) { picked.push_back(p.Army.get()); }));
    auto* phase = Offensive({20.0f, 20.3f}, 20.0f);
    Start(phase);
    ASSERT_EQ(allies->Allies().size(), 2u);
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_EQ(picked[0], allies->Allies()[0].get());
    Frames(10, 0.02f);
    EXPECT_EQ(order, std::vector<std::string>{"complete"});
    for (auto& a : allies->Allies()) EXPECT_EQ(a->CurrentState(), GC::ArmyState::Flag);
    // The camera tilts by -2 degrees about the depth axis from 2 s to 3 s after the start.
    Frames(150, 0.02f);
    EXPECT_NEAR(camera->transform().localEulerAngles().z, 358.0f, 0.05f);
    pick->Dispose();
}

TEST_F(OffensiveTest, RunningOutOfAlliesFailsWithTheOffensiveCauseAndAnEndedPhaseHearsNoMore) {
    auto* phase = Offensive({5.0f}, 60.0f);
    Start(phase);
    allies->OutOfAlly.Invoke();
    EXPECT_EQ(order, (std::vector<std::string>{"cause 2", "fail"}));
    allies->OutOfAlly.Invoke();
    enemies->OutOfEnemy.Invoke();
    phase->completeTrigger->OnCheckPointAction.Invoke();
    EXPECT_EQ(order.size(), 2u);
}

} // namespace

namespace {

// Notes whether the battle's stock was injected by the time it woke.
class StockProbe : public Eng::Behaviour, public Eng::DI::IInjectable {
public:
    Ammo::GameBattleInventory* stock = nullptr;
    bool hadStockAtAwake = false;
    void Inject(Eng::DI::IObjectResolver& resolver) override { stock = resolver.Resolve<Ammo::GameBattleInventory>(); }

protected:
    void Awake() override { hadStockAtAwake = stock != nullptr; }
};

TEST_F(PhaseTest, GunsSpawnedDuringTheBattleAreInjectedByTheBattleScopeBeforeTheyWake) {
    auto* rootObject = Eng::GameObject::Create("Root");
    rootObject->SetActive(false);
    auto* rootScope = rootObject->AddComponent<Eng::DI::LifetimeScope>();
    rootObject->SetActive(true);
    auto* battle = Eng::GameObject::Create("Battle");
    battle->SetActive(false);
    auto* stock = battle->AddComponent<Ammo::GameBattleInventory>();
    auto* scope = battle->AddComponent<GBC::GameBattleScope>();
    scope->parent = rootScope;
    scope->gameBattleController = stock;
    battle->SetActive(true);
    ASSERT_TRUE(scope->IsBuilt());

    // An inactive copy of the enemy howitzer with a probe serves as the template.
    Eng::GameObject* gunTemplate = Eng::Instantiate(GunTemplate("enemy_howitzer_105")->gameObject());
    gunTemplate->SetActive(false);
    gunTemplate->AddComponent<StockProbe>();
    auto* phase = Artillery({{1.0f, 0, 0, 100.0f, 2.0f, 2, gunTemplate->GetComponent<Ammo::WeaponController>()}}, {AllyGun(5)});
    Start(phase);
    ASSERT_EQ(phase->EnemyWeapons().size(), 2u);
    for (auto& gun : phase->EnemyWeapons()) {
        auto* probe = gun->GetComponent<StockProbe>();
        ASSERT_NE(probe, nullptr);
        EXPECT_TRUE(probe->hadStockAtAwake);
        EXPECT_EQ(probe->stock, stock);
    }
}

} // namespace
