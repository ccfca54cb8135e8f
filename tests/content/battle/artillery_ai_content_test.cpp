// The artillery content: the tuning file is read and checked, and a battle built from the real
// gun templates has enemy guns that answer the player's shots, player guns that answer the
// player's calls, and a wind that pushes through its effector.
#include "tests/support/BattleWorld.h"
#include "content/battle/ArtilleryAiContent.h"
#include "content/battle/BattleContent.h"
#include "content/battle/TestBattleScope.h"
#include "src/battle/ammunition/CannonBrainController.h"
#include "src/battle/control/CallArtilleryPayloads.h"
#include "src/battle/entity_system/UpdateSystemManager.h"
#include "src/core/message/MorvaPipe.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempFolder.h"

#include "engine/assets/Assets.h"
#include "engine/physics2d/Physics2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

namespace Ammo = MorvaGames::Velk43::Ammunition;
namespace Calls = MorvaGames::Velk21::GameBattleController;
using MorvaMessage::MorvaPipe;

// Sets up a battle world with a stock of ten shells, places guns from the real templates and
// counts their shots. The gun lists start empty, and a test fills them itself when its wiring
// needs them.
class ArtilleryContentTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        TestSupport::StartBattleWorld(0, 1000);
        // The player's guns pay their shells from a battle stock, as in a battle.
        Eng::GameObject* supply = Eng::GameObject::Create("Stock");
        // The object stays inactive until the scope has its stock and the shells are supplied, so
        // activation finds everything in place.
        supply->SetActive(false);
        scope = supply->AddComponent<Content::TestBattleScope>();
        scope->stock = supply->AddComponent<Ammo::GameBattleInventory>();
        scope->Supply({{IDCategoryInventoryItem::Bullet, IDInventoryItem::Bullet_105mm, 10}});
        supply->SetActive(true);
    }
    // A gun under test with its running shot count. The state handler writes to `shots` through a
    // pointer, so a Placed must keep its address for as long as the weapon can raise the event.
    struct Placed {
        Ammo::WeaponController* controller;
        Ammo::Weapon* weapon;
        int shots = 0;
    };
    // Builds a gun of the given side at x: instantiates the template, turns it to face the other
    // side, adds a brain and subscribes the shot counter. The returned reference stays valid while
    // the fixture keeps its entry in `placed`.
    Placed& Place(const std::string& weapon, float x, Content::BattleSide side) {
        Eng::GameObject* tpl = Eng::Assets::GetTemplate(Content::WeaponTemplateKey(weapon));
        EXPECT_NE(tpl, nullptr) << weapon;
        Eng::GameObject* gun = Eng::Instantiate(*tpl, Eng::Vec3{x, 0.0f, 0.0f}, Eng::Quat::identity());
        // Only an ally's gun is injected from the scope's container, which is its link to the
        // battle stock; an enemy gun gets no injection here.
        if (side == Content::BattleSide::Ally) scope->Container()->InjectGameObject(*gun);
        auto* controller = gun->GetComponent<Ammo::WeaponController>();
        controller->SetDirection(side == Content::BattleSide::Ally ? Ammo::WeaponDirection::Right
                                                                   : Ammo::WeaponDirection::Left);
        EXPECT_NE(Content::AddCannonBrain(*gun, side), nullptr) << weapon;
        // Each entry has its own heap allocation, so growing the vector moves only the owning
        // pointers. The handler's `p` and references from earlier calls survive, such as `player`
        // when the enemy gun is placed later.
        placed.push_back(std::make_unique<Placed>(Placed{controller, controller->Weapon()}));
        Placed* p = placed.back().get();
        // A shot is counted on each change into Using, not by shells spent, so an order that
        // enters Using with an empty stock counts too.
        p->weapon->OnChangeState += Eng::Event<Ammo::WeaponState>::Handler([p](Ammo::WeaponState s) {
            if (s == Ammo::WeaponState::Using) ++p->shots;
        });
        return *p;
    }
    Content::TestBattleScope* scope = nullptr;
    std::vector<std::unique_ptr<Placed>> placed;
    // The wiring's callbacks return these lists, so a gun has to be pushed here before the
    // artillery AI can find it.
    std::vector<Eng::Ref<Ammo::WeaponController>> allyGuns, enemyGuns;
};

TEST_F(ArtilleryContentTest, EnemyGunsAnswerThePlayerAndThePlayersGunsAnswerHisCalls) {
    Placed& player = Place("howitzer_105", 0.0f, Content::BattleSide::Ally);
    allyGuns.push_back(player.controller);
    auto* post = Eng::GameObject::Create("EnemyPost");
    post->transform().SetPosition({150.0f, 0.0f, 0.0f});
    auto* enemies = Eng::GameObject::Create("Enemies")->AddComponent<MorvaGames::Ingame::GameCharacter::ArmyEnemyManager>();
    enemies->commandPosition = &post->transform();
    Content::ArtilleryAiWiring wiring;
    // The callbacks read the fixture's lists at each call instead of capturing their contents now.
    // That is how the enemy gun, added after BuildArtilleryAi, still becomes known.
    wiring.allyGuns = [this] { return allyGuns; };
    wiring.enemyGuns = [this] { return enemyGuns; };
    wiring.enemyManager = enemies;
    Content::ArtilleryAiObjects ai = Content::BuildArtilleryAi(wiring);
    ai.enemyCommand->enabledAutoCall = false;
    engine.StepFrames(2, 0.02f);

    // The artillery phase spawns the enemy's gun after the start.
    Placed& enemy = Place("enemy_howitzer_105", 120.0f, Content::BattleSide::Enemy);
    enemyGuns.push_back(enemy.controller);
    engine.StepFrames(2, 0.02f);
    // Both guns were given a brain, yet the manager must list just one. The assertion is fatal
    // because the rest of the test depends on this setup.
    ASSERT_EQ(ai.manager->CannonBrains().size(), 1u);

    // The order takes effect at once: the count is checked before any frame is stepped.
    player.controller->OnAttackWeapon();
    EXPECT_EQ(player.shots, 1);
    const float prepare = Content::ArtilleryAi().enemyBrain.timePrepare;
    // Turns the tuned preparation time into frames and adds ten, or 0.2 s, of margin. A
    // preparation of 2 s, for example, would step 100 + 10 = 110 frames. Reading the time from the
    // tuning keeps the test in step with the content.
    engine.StepFrames(static_cast<int>(prepare / 0.02f) + 10, 0.02f);
    EXPECT_EQ(enemy.shots, 1);

    // The player's call: his gun fires at the enemy post once it is ready again. The enemy's
    // gunner stands down first, so a lucky hit of his cannot take the player's gun out meanwhile.
    auto* enemyBrain = enemy.controller->GetComponent<Ammo::CannonBrainController>();
    ASSERT_NE(enemyBrain, nullptr);
    enemyBrain->set_enabled(false);
    // 600 frames of 0.02 s give the player's gun 12 s to become ready again after its first shot.
    engine.StepFrames(600, 0.02f);
    // Taken after the wait, so the check below measures only what the call adds.
    const int before = player.shots;
    MorvaPipe::Publish(Calls::AllyCallArtilleryConfirmPayload{});
    engine.StepFrames(3, 0.02f);
    EXPECT_EQ(player.shots, before + 1);

    // The wind's force follows its steps.
    EXPECT_FLOAT_EQ(ai.wind->areaEffector2D->forceMagnitude(), ai.wind->RealPower());
    // The power is signed, so its absolute value is held against the limit.
    EXPECT_LE(std::abs(ai.wind->Power()), Content::ArtilleryAi().maxRandomWind);
}

TEST_F(ArtilleryContentTest, ThePlayersGunPaysAShellAShotAndStopsWhenTheStockIsDry) {
    Placed& player = Place("howitzer_105", 0.0f, Content::BattleSide::Ally);
    engine.StepFrames(2, 0.02f);
    auto shells = [this] {
        return scope->stock->GetQuantityItemInGame(IDCategoryInventoryItem::Bullet, IDInventoryItem::Bullet_105mm);
    };
    // Two attempts more than the ten shells, to cover both the order that finds the stock dry and
    // the one after it.
    for (int attempt = 1; attempt <= 12; ++attempt) {
        player.controller->OnAttackWeapon();
        // 3.5 s is 175 frames, the time allowed for each order to finish before the next is given.
        engine.StepFrames(static_cast<int>(3.5f / 0.02f), 0.02f);
        // Each order costs one shell until none are left: 7 remain after attempt 3, and attempts
        // 11 and 12 must leave 0 rather than a negative count.
        EXPECT_EQ(shells(), std::max(0, 10 - attempt)) << "after attempt " << attempt;
    }
    // The eleventh order still enters Using and is counted although it pays nothing. The twelfth
    // doesn't, which keeps the count at 11.
    EXPECT_EQ(player.shots, 11) << "ten paid shots, and the eleventh order finds the stock dry";
    EXPECT_EQ(player.weapon->State(), Ammo::WeaponState::Unavailable);
}

TEST_F(ArtilleryContentTest, ABrokenTuningFileNamesEveryProblem) {
    const std::filesystem::path folder = TestSupport::MakeTempFolder("artillery_ai");
    const auto file = folder / "artillery_ai.json";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the loader opens it.
    std::ofstream(file) << R"({"brains": {"ally": {}, "enemy": {"enemyTags": [""], "ratioHeadShot": -1}},
        "calls": {}, "enemyCalls": {"difficulty": [{"diff": "Easy"}]},
        "light": {"timeToMin": [{"phase": "Artillery", "seconds": 0}]}, "wind": {"enableRandomWind": 1}})";
    // Caught by hand instead of with EXPECT_THROW because the message itself is examined.
    try {
        Content::LoadArtilleryAiTuning(file);
        FAIL() << "accepted";
    } catch (const std::runtime_error& e) {
        const std::string what = e.what();
        // All five paths must appear in one message, so the loader has to gather its findings
        // instead of stopping at the first. Entries of a list are named by index, as in
        // `difficulty[0]`.
        for (const char* part : {"brains.enemy.enemyTags", "brains.enemy.ratioHeadShot", "enemyCalls.difficulty[0].diff",
                                 "light.timeToMin[0].seconds", "wind.enableRandomWind"})
            EXPECT_NE(what.find(part), std::string::npos) << part << "\n" << what;
    }
    // A file that doesn't exist is reported with the same exception type as one with bad values.
    EXPECT_THROW(Content::LoadArtilleryAiTuning(folder / "missing.json"), std::runtime_error);
    std::filesystem::remove_all(folder);

    // The shipped file reads cleanly and tunes every difficulty.
    const auto& shipped = Content::ArtilleryAi();
    EXPECT_EQ(shipped.enemyCallDifficulty.size(), 3u);
    EXPECT_FALSE(shipped.enemyBrain.enemyTags.empty());
}

} // namespace
