// The eleven campaign battles: each file loads, its scene builds and runs headless without an
// error, the intro holds the battle in Ready until the skip press, and the first phase then runs;
// a broken battle file is a clear error naming the file and the field.
#include "content/battle/BattleDefinition.h"
#include "content/battle/CampaignBattles.h"
#include "src/battle/ammunition/GameBattleInventory.h"
#include "src/battle/control/ScriptingArtilleryController.h"
#include "src/battle/control/ScriptingOffensiveController.h"
#include "tests/support/BattleSceneFixture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

namespace {

using namespace BattleTesting;
using MorvaGames::EntitySystem::GameState;

constexpr IDMapBattle kBattles[] = {IDMapBattle::Sarvo,  IDMapBattle::Tessan, IDMapBattle::Orlin,  IDMapBattle::Fennet,
                                    IDMapBattle::Brasko, IDMapBattle::Tolvin, IDMapBattle::Quarrin, IDMapBattle::Kelmor,
                                    IDMapBattle::Vantor, IDMapBattle::Hollin, IDMapBattle::CommandBunker};

TEST_F(BattleSceneTest, EveryBattleBuildsWaitsForTheIntroAndRunsItsFirstPhaseWithoutAnError) {
    for (IDMapBattle battle : kBattles) {
        SCOPED_TRACE(std::string(EnumName(battle)));
        Stock(battle);
        const int errorsBefore = log.Count(Eng::LogType::Error);
        LoadBattle(battle);
        ASSERT_NE(logic, nullptr);
        EXPECT_EQ(logic->IDBattle, battle);
        EXPECT_EQ(logic->gameState, GameState::Ready);
        EXPECT_FLOAT_EQ(logic->timeBattleRemain, static_cast<float>(root->mapBattleDataConfig->GetDataModel(battle).maxTimeBattle));
        // The stock holds every required item in full.
        for (const auto& need : root->mapBattleDataConfig->GetRequireBattleItem(battle).requireItemData)
            EXPECT_EQ(logic->GameBattleInventory()->GetQuantityItemInGame(need.idCategory, need.idInventoryItem),
                      need.requireQuantity);
        Frames(120);
        EXPECT_EQ(logic->gameState, GameState::Ready); // the intro waits for the player
        // First visit: the tutorial shows; closing it brings the intro, whose skip starts play.
        ASSERT_TRUE(intro->panelTutorial->gameObject().activeSelf());
        intro->btnCloseTutorial->Press();
        EXPECT_FALSE(intro->panelTutorial->gameObject().activeSelf());
        Frames(30);
        intro->btnSkip->Press();
        EXPECT_EQ(logic->gameState, GameState::Playing);
        EXPECT_FALSE(intro->goIntroduce->activeSelf());
        auto* phase = scripting->scriptingControllers.front().get();
        ASSERT_NE(phase, nullptr);
        EXPECT_TRUE(phase->IsRunning());
        if (auto* artillery = dynamic_cast<GBC::ScriptingArtilleryController*>(phase)) {
            EXPECT_FALSE(artillery->EnemyWeapons().empty());
        }
        Frames(300); // five seconds of battle
        EXPECT_EQ(log.Count(Eng::LogType::Error), errorsBefore) << ::testing::PrintToString(log.Messages());
        EXPECT_LT(logic->timeBattleRemain, static_cast<float>(root->mapBattleDataConfig->GetDataModel(battle).maxTimeBattle));
    }
}

// ---- Broken battle files ----------------------------------------------------------------------

class BattleFileTest : public ::testing::Test {};

TEST_F(BattleFileTest, EveryBattleFileLoadsWithItsPhasesAndItsSceneName) {
    for (IDMapBattle battle : kBattles) {
        SCOPED_TRACE(std::string(EnumName(battle)));
        const Content::BattleDefinition& d = Content::CampaignBattleDefinition(battle);
        EXPECT_EQ(d.battle, battle);
        EXPECT_EQ(d.scene.name, std::string(EnumName(static_cast<BattleScene>(100 + EnumToInt(battle)))));
        EXPECT_FALSE(d.phases.empty());
        EXPECT_EQ(d.difficulty.size(), 3u);
    }
}

TEST_F(BattleFileTest, AMalformedFileIsAnErrorNamingTheFileAndTheField) {
    const nlohmann::json good = nlohmann::json::parse(std::ifstream(Content::BattleDefinitionFile(IDMapBattle::Tessan)));
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> breakIt;
        const char* field;
    };
    const std::vector<Case> cases = {
        {"unknown battle", [](auto& j) { j["battle"] = "Atlantis"; }, "\"battle\""},
        {"ground missing", [](auto& j) { j.erase("ground"); }, "\"ground\""},
        {"ground reversed", [](auto& j) { j["ground"]["minX"] = 900; }, "\"ground.minX\""},
        {"profile going back", [](auto& j) { j["ground"]["profile"][2][0] = -100; }, "\"ground.profile[2]\""},
        {"camera size zero", [](auto& j) { j["camera"]["orthographicSize"] = 0; }, "\"camera.orthographicSize\""},
        {"ally gun of the enemy", [](auto& j) { j["allyGuns"][0]["weapon"] = "enemy_howitzer_105"; }, "\"allyGuns[0].weapon\""},
        {"ally gun id twice", [](auto& j) { j["allyGuns"][1]["weaponId"] = 1; }, "\"allyGuns[1].weaponId\""},
        {"no phases", [](auto& j) { j["phases"] = nlohmann::json::array(); }, "\"phases\""},
        {"phase kind unknown", [](auto& j) { j["phases"][0]["type"] = "Naval"; }, "\"phases[0].type\""},
        {"enemy gun unknown", [](auto& j) { j["phases"][0]["enemyGuns"][0]["weapon"] = "zeppelin"; }, "\"phases[0].enemyGuns[0].weapon\""},
        {"enemy gun count zero", [](auto& j) { j["phases"][0]["enemyGuns"][0]["amount"] = 0; }, "\"phases[0].enemyGuns[0].amount\""},
        {"enemy guns off the ground", [](auto& j) { j["phases"][0]["enemyGuns"][0]["start"] = 250; }, "\"phases[0].enemyGuns[0].start\""},
        {"soldier unknown", [](auto& j) { j["phases"][1]["allies"][0]["soldier"] = "ghost"; }, "\"phases[1].allies[0].soldier\""},
        {"enemy soldier as ally", [](auto& j) { j["phases"][1]["allies"][0]["soldier"] = "enemy_rifleman"; }, "\"phases[1].allies[0].soldier\""},
        {"no allies", [](auto& j) { j["phases"][1]["allies"] = nlohmann::json::array(); }, "\"phases[1].allies\""},
        {"checkpoint behind", [](auto& j) { j["phases"][1]["checkpointX"] = 0; }, "\"phases[1].checkpointX\""},
        {"light time text", [](auto& j) { j["phases"][1]["lightTimeToMin"] = "long"; }, "\"phases[1].lightTimeToMin\""},
        {"wind negative", [](auto& j) { j["wind"]["max"] = -1; }, "\"wind.max\""},
        {"difficulty missing", [](auto& j) { j["difficulty"].erase("VeryHard"); }, "\"difficulty.VeryHard\""},
        {"interval zero", [](auto& j) { j["difficulty"]["Hard"]["enemyCallInterval"] = 0; }, "\"difficulty.Hard.enemyCallInterval\""},
        {"intro empty", [](auto& j) { j["intro"] = ""; }, "\"intro\""},
    };
    const std::filesystem::path dir = TestSupport::MakeTempFolder("battle_files");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        nlohmann::json broken = good;
        c.breakIt(broken);
        const auto file = dir / "broken.json";
        std::ofstream(file) << broken.dump(2);
        try {
            Content::LoadBattleDefinition(file);
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(file.string()), std::string::npos) << message;
            EXPECT_NE(message.find(c.field), std::string::npos) << message;
        }
    }
    // Not JSON at all.
    const auto file = dir / "garbage.json";
    std::ofstream(file) << "{ phases: ";
    EXPECT_THROW(Content::LoadBattleDefinition(file), std::runtime_error);
    std::filesystem::remove_all(dir);
}

} // namespace
