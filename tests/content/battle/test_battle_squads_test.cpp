// The test battle's two squads, built from the scene file and the soldier templates: left to
// their AI they meet and fight until one side is gone, paying the allies' guns from the
// battle's stock; the first ally is steered through the soldier panel, whose fire control of its
// gun kind fires it while held and whose joystick runs it.
#include "content/battle/BattleContent.h"
#include "content/battle/FireControlFace.h"
#include "src/battle/ammunition/AmmunitionPayloads.h"
#include "src/battle/ammunition/GameBattleInventory.h"
#include "src/battle/ammunition/WeaponController.h"
#include "src/battle/characters/ArmyAllyManager.h"
#include "src/battle/characters/ArmyEnemyManager.h"
#include "src/battle/characters/CharacterUIController.h"
#include "src/battle/characters/WeaponControlUIController.h"
#include "src/core/message/MorvaPipe.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/PersistenceFixture.h"
#include "tests/support/HudFixture.h"
#include "tests/support/TempFolder.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace GC = MorvaGames::Ingame::GameCharacter;
namespace Ammo = MorvaGames::Velk43::Ammunition;
using TestSupport::Hud;

constexpr float kStep = 0.02f;

// In a data folder of its own: the squads' supply is saved when the stock takes it.
class TestBattleSquadsTest : public PersistenceTesting::PersistenceTest {
protected:
    void SetUp() override {
        PersistenceTest::SetUp();
        Content::RegisterBattleContent();
        Eng::SceneManager::LoadSceneAsync(Content::kTestBattleScene).task.Forget();
        Frames(3, kStep);
        allies = Eng::Engine::FindAnyObjectByType<GC::ArmyAllyManager>();
        enemies = Eng::Engine::FindAnyObjectByType<GC::ArmyEnemyManager>();
        stock = Eng::Engine::FindAnyObjectByType<Ammo::GameBattleInventory>();
        panel = Eng::Engine::FindAnyObjectByType<GC::CharacterUIController>();
        ASSERT_NE(allies, nullptr);
        ASSERT_NE(enemies, nullptr);
        ASSERT_NE(stock, nullptr);
        ASSERT_NE(panel, nullptr);
    }
    static int Alive(const std::vector<Eng::Ref<GC::ArmyController>>& side) {
        int n = 0;
        for (const auto& s : side)
            if (s && s->IsAlive()) ++n;
        return n;
    }
    int32_t StockOf(const Ammo::WeaponController& gun) const {
        return stock->GetQuantityItemInGame(gun.IdCategory(), gun.IdItem());
    }
    // The panel's fire control serving `gun`, or none.
    GC::WeaponControlUIController* ControlOf(const Ammo::WeaponController* gun) const {
        for (auto* c : Eng::Engine::FindObjectsByType<GC::WeaponControlUIController>())
            if (c->CurrentWeapon() == gun) return c;
        return nullptr;
    }

    GC::ArmyAllyManager* allies = nullptr;
    GC::ArmyEnemyManager* enemies = nullptr;
    Ammo::GameBattleInventory* stock = nullptr;
    GC::CharacterUIController* panel = nullptr;
};

TEST_F(TestBattleSquadsTest, TheSquadsMeetAndFightUntilOneSideIsGoneWithoutAnError) {
    const Content::BattleSceneData& data = Content::TestBattleData();
    ASSERT_EQ(allies->Allies().size(), data.allySquad.size());
    ASSERT_EQ(enemies->Enemies().size(), data.enemySquad.size());
    const auto allySide = allies->Allies();
    const auto enemySide = enemies->Enemies(); // the manager lets go of its list when the last falls
    // The squad's supply is in the stock, every item of it.
    for (const auto& item : stock->InventoryItemInGame()) EXPECT_GT(item.requireQuantity, 0);
    int outOfEnemy = 0, outOfAlly = 0;
    enemies->OutOfEnemy += Eng::Event<>::Handler([&] { ++outOfEnemy; });
    allies->OutOfAlly += Eng::Event<>::Handler([&] { ++outOfAlly; });

    // The AI does the fighting: at most two minutes of battle.
    int frames = 0;
    for (; frames < 6000 && Alive(allySide) > 0 && Alive(enemySide) > 0; ++frames) Frame(kStep);
    EXPECT_TRUE(Alive(allySide) == 0 || Alive(enemySide) == 0) << "still fighting after " << frames;
    if (Alive(enemySide) == 0) {
        EXPECT_EQ(outOfEnemy, 1);
        EXPECT_TRUE(enemies->Enemies().empty());
    }
    // The allied AI fired through its graph and its guns.
    int fired = 0;
    for (const auto& ally : allySide)
        if (auto* g = dynamic_cast<Ammo::Gun*>(ally->MainWeaponController()->Weapon()))
            fired += g->amountBulletMax - g->AmountBullet;
    EXPECT_GT(fired, 0);
    // Both sides fired back: someone of each side was hit.
    auto hurt = [](const std::vector<Eng::Ref<GC::ArmyController>>& side) {
        int n = 0;
        for (const auto& a : side)
            if (a && a->LifeController()->CurrentHealth() < a->LifeController()->maxHealth) ++n;
        return n;
    };
    EXPECT_GT(hurt(allySide), 0);
    EXPECT_GT(hurt(enemySide), 0);
    EXPECT_GT(log.CountContaining("AttackEnemyAction"), 0);
    EXPECT_EQ(log.Count(Eng::LogType::Error), 0);
    EXPECT_EQ(log.Count(Eng::LogType::Exception), 0);

    Frames(100, kStep); // the aftermath: corpses, shells and pools settle without an error
    EXPECT_EQ(log.Count(Eng::LogType::Error), 0);
}

TEST_F(TestBattleSquadsTest, TheFirstAllyIsSteeredAndItsFireControlFiresWhileHeldFromTheStock) {
    // The enemy withdraws: the steered soldier is not to fall during the checks.
    for (const auto& enemy : enemies->Enemies())
        if (enemy) Eng::Object::Destroy(&enemy->gameObject());
    Frame(kStep);
    GC::ArmyController* steered = allies->Allies().front().get();
    ASSERT_NE(steered, nullptr);
    EXPECT_EQ(panel->CurrentArmy(), steered);
    ASSERT_TRUE(panel->viewUI);
    EXPECT_TRUE(panel->viewUI->gameObject().activeInHierarchy());
    EXPECT_TRUE(steered->IsPlayerControlling());

    // Each of the soldier's guns has its control; only those are seen (the other kinds share
    // their slots and must not catch the press).
    int seen = 0;
    for (auto* face : Eng::Engine::FindObjectsByType<Content::FireControlFace>()) {
        const bool serving = face->control->CurrentWeapon() != nullptr;
        EXPECT_EQ(face->group->alpha(), serving ? 1.0f : 0.0f);
        EXPECT_EQ(face->group->blocksRaycasts(), serving);
        seen += serving ? 1 : 0;
    }
    EXPECT_EQ(seen, static_cast<int>(steered->WeaponAnimController().size()));

    Ammo::WeaponController* rifle = steered->MainWeaponController();
    auto* gun = dynamic_cast<Ammo::Gun*>(rifle->Weapon());
    ASSERT_NE(gun, nullptr);
    GC::WeaponControlUIController* control = ControlOf(rifle);
    ASSERT_NE(control, nullptr);
    const int32_t stockBefore = StockOf(*rifle);
    const Eng::Vec2 at = Hud::ScreenOf(control->transform());

    Hud::Press(at);
    Frame(kStep);
    Frames(10, kStep);
    EXPECT_LT(gun->AmountBullet, gun->amountBulletMax); // firing
    const int magazine = gun->amountBulletMax;
    // Held through a whole magazine: the reload is charged to the stock.
    for (int i = 0; i < 400 && StockOf(*rifle) == stockBefore; ++i) Frame(kStep);
    EXPECT_EQ(StockOf(*rifle), stockBefore - magazine);
    Hud::Release(at);
    Frame(kStep);
    for (int i = 0; i < 200 && gun->State() != Ammo::WeaponState::Ready; ++i) Frame(kStep);
    const int left = gun->AmountBullet;
    Frames(50, kStep); // released: no more shots
    EXPECT_EQ(gun->AmountBullet, left);

    // The joystick runs the steered soldier: press in its area and pull to the right.
    ASSERT_TRUE(panel->joystickBase);
    const Eng::Vec2 stick = Hud::ScreenOf(panel->joystickBase->transform());
    const float x0 = steered->transform().position().x;
    Hud::Press(stick);
    Frame(kStep);
    Hud::MoveTo(stick + Eng::Vec2{120, 0});
    Frames(40, kStep);
    EXPECT_GT(steered->transform().position().x, x0 + 1.0f);
    Hud::Release(stick + Eng::Vec2{120, 0});
    Frame(kStep);
    EXPECT_EQ(log.Count(Eng::LogType::Error), 0);
}

TEST(TestBattleSquadFileTest, ASquadEntryThatNamesNoSoldierOfItsSideIsAnErrorNamingIt) {
    struct Case {
        const char* squads;
        const char* error;
    } cases[] = {
        {R"("allySquad": {"soldier": "ally_rifleman"})", "\"allySquad\" must be a list"},
        {R"("allySquad": [{"x": 3}])", "allySquad[0]: \"soldier\" must be a text"},
        {R"("allySquad": [{"soldier": "ally_rifleman", "x": 1}, {"soldier": "hero", "x": 2}])",
         "allySquad[1]: \"soldier\" names no soldier of the catalogue: hero"},
        {R"("enemySquad": [{"soldier": "ally_rifleman", "x": 2}])", "enemySquad[0]: ally_rifleman belongs to the other side"},
        {R"("enemySquad": [{"soldier": "enemy_rifleman", "x": "far"}])", "enemySquad[0]: \"x\" must be a number"},
    };
    const auto folder = TestSupport::MakeTempFolder("squad_file");
    const auto file = folder / "battle.json";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.squads);
        std::ofstream(file) << R"({"name": "T", "ground": {"minX": 0, "maxX": 100, "topY": 0, "thickness": 5},
            "camera": {"orthographicSize": 10, "minBounds": [0, 0], "maxBounds": [50, 10]},
            "allyGuns": [], "enemyGuns": [], )" << c.squads << "}";
        try {
            Content::LoadBattleSceneData(file);
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            const std::string text = e.what();
            EXPECT_NE(text.find(file.string()), std::string::npos) << text;
            EXPECT_NE(text.find(c.error), std::string::npos) << text;
        }
    }
    // Without squads the battle has none.
    std::ofstream(file) << R"({"name": "T", "ground": {"minX": 0, "maxX": 100, "topY": 0, "thickness": 5},
        "camera": {"orthographicSize": 10, "minBounds": [0, 0], "maxBounds": [50, 10]}, "allyGuns": [], "enemyGuns": []})";
    const Content::BattleSceneData plain = Content::LoadBattleSceneData(file);
    EXPECT_TRUE(plain.allySquad.empty());
    EXPECT_TRUE(plain.enemySquad.empty());
    EXPECT_FALSE(plain.cameraStart.has_value());
    std::filesystem::remove_all(folder);
}

} // namespace
