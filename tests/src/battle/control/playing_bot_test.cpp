// A scripted player plays every campaign battle at every difficulty through the on-screen
// controls, headless at the game's fixed step: each run ends (won, lost or out of time) without
// an exception or a logged error, every battle not listed below as not yet winnable is won on
// Normal, and the table of results shows how long each took.
#include "src/battle/ammunition/Mortar.h"
#include "src/battle/ammunition/WeaponController.h"
#include "src/battle/control/CommonBattleLogicController.h"
#include "tests/support/BattleSceneFixture.h"
#include "tests/support/bot/PlayingBot.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/platform/Random.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace BattleTesting;
namespace Ammo = MorvaGames::Velk43::Ammunition;
using MorvaGames::EntitySystem::GameState;

constexpr IDMapBattle kBattles[] = {IDMapBattle::Sarvo,  IDMapBattle::Tessan, IDMapBattle::Orlin,  IDMapBattle::Fennet,
                                    IDMapBattle::Brasko, IDMapBattle::Tolvin, IDMapBattle::Quarrin, IDMapBattle::Kelmor,
                                    IDMapBattle::Vantor, IDMapBattle::Hollin, IDMapBattle::CommandBunker};
constexpr BattleDiffType kDifficulties[] = {BattleDiffType::Normal, BattleDiffType::Hard, BattleDiffType::VeryHard};

// The sanitizer build plays Normal only, each run cut after two minutes of game time: the whole
// table would take too long there. The normal build plays every run to its end.
constexpr bool kSanitized =
#if defined(__SANITIZE_ADDRESS__)
    true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    true;
#else
    false;
#endif
#else
    false;
#endif

// Battles the bot cannot win on Normal yet, and why. Each is a fault of the battle, not of the
// player: take a battle off once it is mended, and the test holds it to a win again.
const std::map<IDMapBattle, const char*>& NotYetWinnable() {
    // None at present: every battle is held to a win on Normal.
    static const std::map<IDMapBattle, const char*> battles = {};
    return battles;
}

constexpr float kSanitizedGameSeconds = 120.0f;

struct BotRun {
    IDMapBattle battle;
    BattleDiffType difficulty;
    GameState result = GameState::Ready;
    bool capped = false;
    float gameTime = 0.0f;
    int shots = 0;
    int shellsSpent = 0; // artillery shells gone from the player's inventory
    int errors = 0;
};

const char* ResultName(const BotRun& r) {
    if (r.capped) return "capped";
    switch (r.result) {
    case GameState::Win: return "won";
    case GameState::Lose: return "lost";
    default: return "unfinished";
    }
}

class PlayingBotTest : public BattleSceneTest {
protected:
    int64_t Owned(IDInventoryItem item) {
        return root->inventoryItemDataHolder->GetQuantityItemPlayerData(IDCategoryInventoryItem::Bullet, EnumToInt(item));
    }
    BotRun Play(IDMapBattle battle, BattleDiffType difficulty) {
        BotRun run{battle, difficulty, GameState::Ready, false, 0.0f, 0, 0};
        root->mapBattleDataAsset->SetCurrentHardType(difficulty);
        // Every run of the table plays the same game.
        Eng::Random::InitState(7000u + 10u * static_cast<uint32_t>(EnumToInt(battle)) + static_cast<uint32_t>(EnumToInt(difficulty)));
        Stock(battle);
        const int errorsBefore = log.Count(Eng::LogType::Error);
        std::map<IDInventoryItem, int64_t> shellsBefore;
        for (const auto& need : root->mapBattleDataConfig->GetRequireBattleItem(battle).requireItemData)
            if (need.idCategory == IDCategoryInventoryItem::Bullet)
                shellsBefore[need.idInventoryItem] = Owned(need.idInventoryItem);
        LoadBattle(battle);
        if (!logic) return run;
        // The shells of the player's artillery (his soldiers' rounds are left out).
        std::set<IDInventoryItem> shells;
        for (auto* gun : Eng::Engine::FindObjectsByType<Ammo::WeaponController>())
            if (gun->gameObject().tag() == "AllyWeapon" && dynamic_cast<const Ammo::Mortar*>(gun->Weapon()))
                shells.insert(gun->IdItem());
        TestSupport::PlayingBot::Options options;
        if (kSanitized) options.maxFrames = static_cast<int>(kSanitizedGameSeconds / 0.02f);
        TestSupport::PlayingBot bot(engine, options);
        while (!bot.Finished()) bot.Step();
        run.result = bot.Result();
        run.capped = bot.Capped();
        run.gameTime = bot.GameTime();
        run.shots = bot.ShotsFired();
        for (IDInventoryItem item : shells) run.shellsSpent += static_cast<int>(shellsBefore[item] - Owned(item));
        run.errors = log.Count(Eng::LogType::Error) - errorsBefore;
        return run;
    }
};

// The table of every run of this process, printed when the suite ends.
std::vector<BotRun>& Table() {
    static std::vector<BotRun> table;
    return table;
}

class PlayingBotTable : public PlayingBotTest, public ::testing::WithParamInterface<IDMapBattle> {
protected:
    static void TearDownTestSuite() {
        std::printf("\n%-14s %-9s %-7s %9s %6s\n", "battle", "level", "result", "game s", "shots");
        for (const BotRun& r : Table())
            std::printf("%-14s %-9s %-7s %9.1f %6d\n", std::string(EnumName(r.battle)).c_str(),
                        std::string(EnumName(r.difficulty)).c_str(), ResultName(r), r.gameTime, r.shots);
        Table().clear();
    }
};

TEST_P(PlayingBotTable, PlaysEachDifficultyToItsEndAndWinsOnNormal) {
    Eng::Time::SetFixedDeltaTime(0.02f);
    const IDMapBattle battle = GetParam();
    for (BattleDiffType difficulty : kDifficulties) {
        if (kSanitized && difficulty != BattleDiffType::Normal) continue;
        SCOPED_TRACE(std::string(EnumName(battle)) + " " + std::string(EnumName(difficulty)));
        BotRun run{battle, difficulty, GameState::Ready, false, 0.0f, 0, 0};
        EXPECT_NO_THROW(run = Play(battle, difficulty));
        if (!kSanitized) {
            EXPECT_FALSE(run.capped);
        }
        EXPECT_TRUE(run.capped || run.result == GameState::Win || run.result == GameState::Lose);
        EXPECT_EQ(run.errors, 0) << ::testing::PrintToString(log.Messages());
        if (difficulty == BattleDiffType::Normal && !run.capped) {
            const auto known = NotYetWinnable().find(battle);
            if (known == NotYetWinnable().end()) {
                EXPECT_EQ(run.result, GameState::Win);
                // A won battle gives back every shell but those fired.
                if (run.result == GameState::Win) {
                    EXPECT_EQ(run.shellsSpent, run.shots);
                }
            } else if (run.result != GameState::Win) {
                std::printf("%s cannot be won on Normal yet: %s\n", std::string(EnumName(battle)).c_str(), known->second);
            } else {
                std::printf("%s was won on Normal: it may come off the list of battles not yet winnable\n",
                            std::string(EnumName(battle)).c_str());
            }
        }
        std::printf("%s %s: %s after %.1f s of game time, %d shots\n", std::string(EnumName(battle)).c_str(),
                    std::string(EnumName(difficulty)).c_str(), ResultName(run), run.gameTime, run.shots);
        Table().push_back(run);
    }
}

INSTANTIATE_TEST_SUITE_P(CampaignBattles, PlayingBotTable, ::testing::ValuesIn(kBattles),
                         [](const ::testing::TestParamInfo<IDMapBattle>& info) { return std::string(EnumName(info.param)); });

} // namespace
