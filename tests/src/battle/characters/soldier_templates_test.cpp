// The soldier templates of the catalogue: each builds and plays every clip without a warning,
// its guns and graph variables follow the copy, allies fire through their graph, and a broken
// soldier catalogue is a clear error.
#include "tests/support/BattleWorld.h"
#include "content/battle/BattleContent.h"
#include "content/battle/SoldierTemplates.h"
#include "content/battle/SoldierTuning.h"
#include "src/battle/ammunition/BulletUsingListener.h"
#include "src/battle/characters/ArmyController.h"
#include "src/battle/characters/EnemyAgentController.h"
#include "src/battle/entity_system/UpdateSystemManager.h"
#include "src/battle/input/JoystickBase.h"
#include "tests/support/EngineFixture.h"

#include "engine/assets/Assets.h"
#include "engine/bgraph/BehaviourGraphAgent.h"
#include "engine/physics2d/Physics2D.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace GC = MorvaGames::Ingame::GameCharacter;
namespace Ammo = MorvaGames::Velk43::Ammunition;
using GC::ArmyState;

class SoldierTemplatesTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        TestSupport::StartBattleWorld(0, 1000);
    }
    // Places a copy of the named template at height 0 and returns its army controller. Tests
    // change the copy, never the shared template.
    GC::ArmyController* Spawn(const std::string& name, float x) {
        Eng::GameObject* tpl = Eng::Assets::GetTemplate(Content::SoldierTemplateKey(name));
        EXPECT_NE(tpl, nullptr) << name;
        Eng::GameObject* copy = Eng::Instantiate(*tpl, Eng::Vec3{x, 0.0f, 0.0f}, Eng::Quat::identity());
        return copy->GetComponent<GC::ArmyController>();
    }
    // Each frame is 0.02 s, so 10 frames make 0.2 s.
    void Frames(int n) { engine.StepFrames(n, 0.02f); }
};

TEST_F(SoldierTemplatesTest, EverySoldierBuildsWithItsOwnGunsAndPlaysEveryClip) {
    // Pins the size of the catalogue: adding or removing a soldier means changing this number too.
    ASSERT_EQ(Content::SoldierNames().size(), 6u);
    float x = 0;
    for (const auto& name : Content::SoldierNames()) {
        SCOPED_TRACE(name);
        // Raises x before use, so the six soldiers stand at 40, 80 and so on up to 240, well apart
        // from each other.
        GC::ArmyController* army = Spawn(name, x += 40);
        ASSERT_NE(army, nullptr);
        ASSERT_FALSE(army->WeaponAnimController().empty());
        for (auto& entry : army->WeaponAnimController()) {
            ASSERT_TRUE(entry.weaponController);
            // The copy's gun, under the copy, pointing at its own weapon.
            EXPECT_TRUE(entry.weaponController->transform().IsChildOf(&army->transform()));
            EXPECT_TRUE(entry.weaponController->Weapon()->transform().IsChildOf(&army->transform()));
            // True only when the name starts with the prefix: "ally_rifleman" passes,
            // "enemy_rifleman" does not. The next check works both ways, so an ally without the
            // listener fails and so does an enemy that has one.
            const bool ally = name.rfind("ally_", 0) == 0;
            EXPECT_EQ(entry.weaponController->GetComponent<Ammo::BulletUsingListener>() != nullptr, ally);
        }
        // Soldiers without a graph skip this part. For the others the variable must name this very
        // copy; one still naming the template would have the graph command the wrong soldier.
        if (auto* brain = army->GetComponent<Eng::BGraph::BehaviourGraphAgent>()) {
            Frames(1);
            auto* armyVar = brain->GetBlackboard().Get<Eng::Ref<GC::ArmyController>>("Army");
            ASSERT_NE(armyVar, nullptr);
            EXPECT_EQ(armyVar->Value.get(), army);
        }
        // Idle, Run, Throw and Put come twice, mostly after a different state, to cover more
        // transitions. No frame runs in between, so each clip is cut off as it starts and Flag is
        // the state left for the five frames that follow.
        for (ArmyState s : {ArmyState::Idle, ArmyState::Sit, ArmyState::Run, ArmyState::Throw, ArmyState::Put,
                            ArmyState::Jump, ArmyState::Idle, ArmyState::Run, ArmyState::Throw, ArmyState::Put,
                            ArmyState::Flag})
            army->SetState(s);
        Frames(5);
    }
    // Counted once after the loop, over all the soldiers together, so a failure here does not say
    // which one logged.
    EXPECT_EQ(log.Count(Eng::LogType::Warning), 0);
    EXPECT_EQ(log.Count(Eng::LogType::Error), 0);
}

TEST_F(SoldierTemplatesTest, SteeredRiflemanRunsWithMovingLimbsAndFallsWhenKilled) {
    GC::ArmyController* army = Spawn("ally_rifleman", 0);
    auto* stick = Eng::GameObject::Create("Stick")->AddComponent<MorvaGames::InputControl::JoystickBase>();
    army->SetJoystick(stick);
    Frames(10);
    EXPECT_TRUE(army->Movement()->IsGrounding());
    // Written straight into the joystick, without pointer input: full deflection to the right.
    stick->input = {1, 0};
    Eng::Transform* leg = army->transform().Find("Graphic")->Find("Body")->Find("LegFront");
    Frames(10);
    EXPECT_EQ(army->CurrentState(), ArmyState::Run);
    // The leg's angle is sampled twice, 6 frames or 0.12 s apart. A soldier sliding along with a
    // frozen clip would give the same angle both times.
    const float before = leg->localEulerAngles().z;
    Frames(6);
    EXPECT_NE(leg->localEulerAngles().z, before);
    EXPECT_GT(army->transform().position().x, 0.5f);
    army->LifeController()->OnDamage(1000);
    // 0.8 s, time for the fall to play out before the body's angle is read.
    Frames(40);
    EXPECT_EQ(army->CurrentState(), ArmyState::Died);
    Eng::Transform* body = army->transform().Find("Graphic")->Find("Body");
    EXPECT_NEAR(body->localEulerAngles().z, 90.0f, 1.0f); // lying on its back
}

TEST_F(SoldierTemplatesTest, AlliedSoldiersFireThroughTheirGraphAndEnemiesStartSitting) {
    GC::ArmyController* ally = Spawn("ally_rifleman", 0);
    GC::ArmyController* enemy = Spawn("enemy_rifleman", 60);
    Frames(3);
    EXPECT_EQ(enemy->CurrentState(), ArmyState::Sit);
    EXPECT_EQ(log.CountContaining("AttackEnemyAction"), 1);
    EXPECT_GE(log.CountContaining("Starting action:  for Army: False"), 1);
    // The bullet count belongs to the gun type, so the weapon is cast first; the cast gives null
    // for any other weapon, hence the assert.
    auto* rifle = dynamic_cast<Ammo::Gun*>(ally->MainWeaponController()->Weapon());
    ASSERT_NE(rifle, nullptr);
    EXPECT_EQ(rifle->AmountBullet, rifle->amountBulletMax - 1); // one shot went out
}

// Three bad entries give five complaints, and all must be in one message: the loader gathers the
// problems instead of stopping at the first. A place reads as index, name, then gun index, as in
// "soldiers[0] (a).guns[0]".
TEST(SoldierCatalogueTest, BrokenEntriesAreReportedWithTheirPlace) {
    const auto file = std::filesystem::temp_directory_path() / "soldiers_broken.json";
    // The stream is a temporary, destroyed at the end of this statement, so the file is written
    // and closed before the loader opens it.
    std::ofstream(file) << R"({"soldiers": [
        {"name": "a", "side": "ally", "ai": "ally", "guns": [{"weapon": "mas_36"}]},
        {"name": "b", "side": "enemy", "ai": "rifleman", "guns": []},
        {"name": "c", "side": "ally", "ai": "bunker", "guns": [{"weapon": "laser"}, {"weapon": "ar_mas", "action": "Dance"}]}
    ]})";
    try {
        Content::LoadSoldierTuning(file);
        FAIL() << "accepted";
    } catch (const std::runtime_error& e) {
        const std::string text = e.what();
        for (const char* part : {"soldiers[0] (a).guns[0]: \"mas_36\" belongs to the other side",
                                 "soldiers[1] (b): needs at least one gun", "does not fit the side",
                                 "unknown weapon \"laser\"", "unknown action \"Dance\""})
            EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
    }
    std::filesystem::remove(file);
}

} // namespace

namespace {

TEST_F(SoldierTemplatesTest, InAFirefightEachSideHitsTheOther) {
    // No battle stock here: the allies' guns fire their first magazine and then stop, which is
    // plenty at this range. The enemies are made tough so that they live to answer.
    std::vector<GC::ArmyController*> allies, enemies;
    for (int i = 0; i < 3; ++i) allies.push_back(Spawn("ally_rifleman", i * 1.5f));
    for (int i = 0; i < 3; ++i) {
        enemies.push_back(Spawn("enemy_rifleman", 6.0f + i * 1.5f));
        // Both values go up together. The check below compares health with the maximum, so raising
        // the maximum alone would make an untouched enemy count as hurt.
        enemies.back()->LifeController()->maxHealth = 100000;
        enemies.back()->LifeController()->SetHealth(100000);
    }
    // Counts the soldiers below full health, not the damage done.
    auto hurt = [](const std::vector<GC::ArmyController*>& side) {
        int n = 0;
        for (auto* a : side) n += a->LifeController()->CurrentHealth() < a->LifeController()->maxHealth ? 1 : 0;
        return n;
    };
    // Ends as soon as each side has at least one hurt soldier, and gives up after 1000 frames, or
    // 20 s. The checks after it tell the two endings apart.
    for (int frames = 0; frames < 1000 && (hurt(allies) == 0 || hurt(enemies) == 0); ++frames) Frames(1);
    EXPECT_GT(hurt(enemies), 0);
    EXPECT_GT(hurt(allies), 0);
    EXPECT_EQ(log.Count(Eng::LogType::Error), 0);
}

} // namespace
