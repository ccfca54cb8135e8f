// A scripted player plays every campaign battle at every difficulty through the on-screen
// controls, headless at the game's fixed step: each run ends (won, lost or out of time) without
// an exception or a logged error, every battle can be won on Normal, and the table of results
// shows how long each took.
#include "src/battle/control/CommonBattleLogicController.h"
#include "tests/support/BattleSceneFixture.h"
#include "tests/support/bot/PlayingBot.h"

#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace BattleTesting;
using MorvaGames::EntitySystem::GameState;

constexpr IDMapBattle kBattles[] = {IDMapBattle::Sarvo,  IDMapBattle::Tessan, IDMapBattle::Orlin,  IDMapBattle::Fennet,
                                    IDMapBattle::Brasko, IDMapBattle::Tolvin, IDMapBattle::Quarrin, IDMapBattle::Kelmor,
                                    IDMapBattle::Vantor, IDMapBattle::Hollin, IDMapBattle::CommandBunker};
constexpr BattleDiffType kDifficulties[] = {BattleDiffType::Normal, BattleDiffType::Hard, BattleDiffType::VeryHard};

// The sanitizer build plays Normal only: the whole table would take too long there.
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

struct BotRun {
    IDMapBattle battle;
    BattleDiffType difficulty;
    GameState result = GameState::Ready;
    bool capped = false;
    float gameTime = 0.0f;
    int shots = 0;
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
    BotRun Play(IDMapBattle battle, BattleDiffType difficulty) {
        BotRun run{battle, difficulty, GameState::Ready, false, 0.0f, 0, 0};
        root->mapBattleDataAsset->SetCurrentHardType(difficulty);
        Stock(battle);
        const int errorsBefore = log.Count(Eng::LogType::Error);
        LoadBattle(battle);
        if (!logic) return run;
        TestSupport::PlayingBot bot(engine);
        while (!bot.Finished()) bot.Step();
        run.result = bot.Result();
        run.capped = bot.Capped();
        run.gameTime = bot.GameTime();
        run.shots = bot.ShotsFired();
        run.errors = log.Count(Eng::LogType::Error) - errorsBefore;
        return run;
    }
};

TEST_F(PlayingBotTest, EveryBattleAtEveryDifficultyPlaysToItsEndAndEachCanBeWonOnNormal) {
    Eng::Time::SetFixedDeltaTime(0.02f);
    std::vector<BotRun> runs;
    for (IDMapBattle battle : kBattles) {
        for (BattleDiffType difficulty : kDifficulties) {
            if (kSanitized && difficulty != BattleDiffType::Normal) continue;
            SCOPED_TRACE(std::string(EnumName(battle)) + " " + std::string(EnumName(difficulty)));
            BotRun run;
            EXPECT_NO_THROW(run = Play(battle, difficulty));
            EXPECT_FALSE(run.capped);
            EXPECT_TRUE(run.result == GameState::Win || run.result == GameState::Lose);
            EXPECT_EQ(run.errors, 0) << ::testing::PrintToString(log.Messages());
            if (difficulty == BattleDiffType::Normal) {
                EXPECT_EQ(run.result, GameState::Win);
            }
            runs.push_back(run);
        }
    }
    std::printf("\n%-14s %-9s %-7s %9s %6s\n", "battle", "level", "result", "game s", "shots");
    for (const BotRun& r : runs)
        std::printf("%-14s %-9s %-7s %9.1f %6d\n", std::string(EnumName(r.battle)).c_str(),
                    std::string(EnumName(r.difficulty)).c_str(), ResultName(r), r.gameTime, r.shots);
}

} // namespace
