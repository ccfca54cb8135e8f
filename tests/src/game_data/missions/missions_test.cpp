// Missions: counting, expiry, the stored target, descriptions; the mission holder's load,
// daily regeneration, the win-battle target and the random destroy missions.
#include "tests/support/PersistenceFixture.h"

#include "src/core/message/MorvaPipe.h"
#include "src/game_data/holders/MapBattleDataHolder.h"
#include "src/game_data/holders/MissionDataHolder.h"
#include "src/game_data/missions/MissionBase.h"
#include "src/game_data/missions/MissionGenerator.h"

#include "engine/l10n/Localization.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Json.h"
#include "engine/platform/Random.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace PersistenceTesting;
using namespace MorvaGames::Velk21::SystemMission;
using MorvaMessage::MorvaPipe;
using Status = MapBattlePlayStatus;

namespace {

// Drives the missions and their holder with a clock set by hand, scripted random numbers and small
// string tables, so that times, targets and texts are exact. MissionGenerator builds missions with
// a target and a reward; a live mission listens on MorvaPipe for its own event, raises its amount
// and calls its callbacks. The holder turns the stored list into live missions or generates a new
// set, and needs a battle progress holder to choose the battle to win. Clock, random service and
// localization are global, so the fixture installs them before each test and resets them after it.
const Eng::DateTime kGenerated(2025, 1, 1, 10, 0, 0, Eng::DateTime::Kind::Utc);

// Answers integer ranges from a script (checking each asked range); an empty script falls back
// to a seeded stream.
class ScriptedRandom : public Eng::RandomService {
public:
    // The fixed seed makes the fallback draws the same in every run.
    ScriptedRandom() : Eng::RandomService(7) {}
    std::deque<int> script;
    std::vector<std::pair<int, int>> asked;
    int Range(int minInclusive, int maxExclusive) override {
        // Ranges are recorded for scripted and fallback draws alike, so a test can compare both
        // their bounds and their order afterwards.
        asked.emplace_back(minInclusive, maxExclusive);
        if (script.empty()) return Eng::RandomService::Range(minInclusive, maxExclusive);
        // The scripted value is returned as it is, even outside the asked range. A test that cares
        // about the range has to look at asked.
        const int v = script.front();
        script.pop_front();
        return v;
    }
};

// A stored record of this type, generated now.
MissionDataModel Record(MissionType type, int32_t amountPass, std::optional<std::string> extra = {}) {
    // The start and end times come from the clock in force at this call, and the reward is 10
    // coins.
    MissionDataModel r = MissionGenerator::NewDailyRecord("stored", type, amountPass, 10);
    r.extraDataJson = std::move(extra);
    return r;
}

// Holds the services as members so that a test can move the clock or refill the random script
// while the holder uses them. LoadHolder gives a loaded holder, NewHolder one that a test can load
// step by step or let fail.
class MissionTest : public PersistenceTest {
protected:
    void SetUp() override {
        // The base goes first, because WriteTables builds its directories under the root that the
        // base fixture provides.
        PersistenceTest::SetUp();
        clock->SetUtcNow(kGenerated);
        Eng::Clock::SetProvider(clock);
        Eng::Random::SetService(random);
        WriteTables();
    }
    void TearDown() override {
        // The holder goes first, while the clock, the engine and the message bus that its missions
        // use are still there. The base is torn down last for the same reason.
        holder.reset();
        Eng::LocalizationSettings::Reset();
        Eng::Random::ResetService();
        Eng::Clock::ResetProvider();
        PersistenceTest::TearDown();
    }

    // Small string tables of the test's own, in one locale.
    void WriteTables() {
        const std::filesystem::path root = _root / "locales";
        std::filesystem::create_directories(root / "en");
        // The stream is a temporary, so the file is written out and closed at the end of the
        // statement, before the tables are read.
        auto write = [&](const char* table, const char* json) { std::ofstream(root / "en" / table) << json; };
        // Keys end in the number of what they describe: the mission type for titles and
        // descriptions (0 daily battle, 1 win, 3 destroy, 4 login), the enemy item for weapon
        // names and the battle for map names.
        write("mission_table.json",
              R"J({"mission_title_str_0":"Daily battle","mission_title_str_3":"Search and destroy",)J"
              R"J("mission_desc_str_0":"Play {0} battle(s)","mission_desc_str_1":"Win the battle: {0}",)J"
              R"J("mission_desc_str_3":"Destroy {0} x {1}","mission_desc_str_4":"Open the game {0}"})J");
        write("inventory_table.json", R"({"weapon_1":"howitzer","weapon_1000":"infantryman"})");
        write("map-battle_table.json", R"({"map_name_3":"Orlin"})");
        Eng::LocalizationSettings::Reset();
        Eng::LocalizationSettings::SetAvailableLocales({{"en", "English", "en-US"}});
        Eng::LocalizationSettings::SetTablesRoot(root);
    }

    // A battle progress holder loaded from these "NHV" states (catalogue: every battle playable).
    std::shared_ptr<MapBattleDataHolder> Progress(const std::vector<std::string>& states,
                                                  BattleDiffType diff = BattleDiffType::Normal,
                                                  const std::string& configured = "") {
        // Writes the saved states to the file and then loads them, so the result has passed the
        // holder's own reconcile. States that break the chain of wins would not come back as
        // given.
        auto config = std::make_shared<MapBattleDataConfig>();
        auto record = std::make_shared<MapBattleDataRuntime>();
        record->currentDiffType = diff;
        auto status = [](char c) {
            return c == 'W' ? Status::Won : c == 'U' ? Status::Unlocked : c == 'L' ? Status::Locked : Status::CommingSoon;
        };
        for (size_t i = 0; i < states.size(); ++i) {
            MapBattleConfigData entry;
            entry.idBattle = static_cast<IDMapBattle>(i + 1);
            // Without a configured string the first battle is open and the rest are locked, so
            // they open through wins. A given string needs one letter for each entry in states, as
            // it is indexed by the same position.
            entry.configPlayStatus = configured.empty() ? (i == 0 ? Status::Unlocked : Status::Locked)
                                                        : status(configured[i]);
            config->defaultData.push_back(entry);
            MapBattleData saved;
            saved.idBattle = entry.idBattle;
            saved.mapBattlePlayNormalStatus = status(states[i][0]);
            saved.mapBattlePlayStatus = status(states[i][1]);
            saved.mapBattlePlayVeryHardStatus = status(states[i][2]);
            record->DataRuntime.push_back(saved);
        }
        WriteFile("map_battle_data.dat", LocalStorage::EncodeRecord(record));
        auto progress = std::make_shared<MapBattleDataHolder>();
        progress->fileName = "map_battle_data";
        progress->mapBattleDataConfig = config;
        // Awaited here, so the mission holder gets progress that is already loaded when it looks
        // for the battle to win.
        Await(progress->LoadDataAsync());
        return progress;
    }

    // Leaves the holder unloaded and takes a null progress too, which the test of a load without
    // one relies on.
    std::shared_ptr<MissionDataHolder> NewHolder(std::shared_ptr<MapBattleDataHolder> progress) {
        auto h = std::make_shared<MissionDataHolder>();
        h->fileName = "mission_data";
        h->BattleDataHolder = std::move(progress);
        return h;
    }
    void LoadHolder(std::shared_ptr<MapBattleDataHolder> progress = nullptr) {
        // By default there are two battles with just the first unlocked, so the generated win
        // mission aims at battle 1.
        holder = NewHolder(progress ? progress : Progress({"UUU", "LLL"}));
        Await(holder->LoadDataAsync());
    }
    static MissionData Stored() { return LocalStorage::LoadData<MissionData>("mission_data.dat"); }
    void Store(std::vector<MissionDataModel> records) {
        MissionData data;
        data.dataRuntime = std::move(records);
        WriteFile("mission_data.dat", LocalStorage::EncodeRecord(data));
    }
    // "id amount/pass coins" per live mission.
    std::string Live() const {
        std::string out;
        for (const auto& m : holder->ListMissionBase)
            out += (out.empty() ? "" : " ") + m->Data.id + " " + std::to_string(m->Data.amount) + "/" +
                   std::to_string(m->Data.amountPass) + " " +
                   std::to_string(m->Data.rewardData.rewards.at(0).Quantity);
        return out;
    }

    std::shared_ptr<Eng::ManualClock> clock = std::make_shared<Eng::ManualClock>();
    std::shared_ptr<ScriptedRandom> random = std::make_shared<ScriptedRandom>();
    std::shared_ptr<MissionDataHolder> holder;
};

// ---- Live missions ------------------------------------------------------------------------------

struct CountCase {
    const char* name;
    // Both members are functions, not ready values, because the table is built before any fixture
    // is set up. The mission and its events then arise inside the test body, with the clock and
    // the bus in place.
    std::function<std::shared_ptr<MissionBase>()> make;
    std::function<void()> events;
    int amount;
    int completes;
    int changes;
};
void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

void WinOf(IDMapBattle id) { MorvaPipe::Publish(MissionWinBattleExtraData{id}); }
void Destroyed(IDEnemyInventoryItem id) { MorvaPipe::Publish(MissionDestroyEnemyExtraData{id}); }
void BattleEnded() { MorvaPipe::Publish(MissionDailyBattleExtraData{}); }
void LoggedIn() { MorvaPipe::Publish(MissionDailyLoginExtraData{}); }

class Counting : public MissionTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(Counting, EachKindCountsItsOwnEventUpToTheTargetAndRaisesCompleteOnEveryEventOnceThere) {
    const CountCase& c = GetParam();
    std::shared_ptr<MissionBase> mission = c.make();
    int completes = 0, changes = 0;
    // The callbacks are attached before the events run, as a mission starts listening on
    // construction and a later callback would miss the first counts.
    mission->OnCompleteMission = [&] { ++completes; };
    mission->OnChangeMission = [&] { ++changes; };
    c.events();
    EXPECT_EQ(mission->Data.amount, c.amount);
    EXPECT_EQ(completes, c.completes);
    EXPECT_EQ(changes, c.changes);
}

// The destroy case shows the rule in numbers: with a target of 2, three infantry events give
// amounts 1, 2 and 2. The amount stops at the target, completion is raised on the second and third
// event, and a change is raised on all three. The howitzer event before them raises nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, Counting,
    ::testing::Values(
        CountCase{"AtTheTargetStaysAndCompletesAgainEvenExpiredAndClaimed",
                  [] {
                      // Starts at 3 of 3, claimed and expired since 2000. One more battle leaves
                      // the amount at 3 and still raises one completion and one change, so neither
                      // flag silences a mission.
                      MissionDataModel r = MissionGenerator::NewDailyRecord("d", MissionType::DailyBattle, 3, 50);
                      r.amount = 3;
                      r.isClaimed = true;
                      r.TimeEnd = Eng::DateTime(2000, 1, 1, Eng::DateTime::Kind::Utc);
                      return std::make_shared<MissionDailyBattle>(r);
                  },
                  [] { BattleEnded(); }, 3, 1, 1},
        CountCase{"WinBattleCountsOnlyItsBattle",
                  [] { return MissionGenerator::GenerateWinBattle(2, IDMapBattle::Orlin); },
                  [] {
                      WinOf(IDMapBattle::Tessan);
                      WinOf(IDMapBattle::Orlin);
                      BattleEnded();
                  },
                  1, 0, 1},
        CountCase{"DestroyInfantryIgnoresHowitzers",
                  [] { return MissionGenerator::GenerateDestroyEnemy(2, IDEnemyInventoryItem::Soldier_Infantry); },
                  [] {
                      Destroyed(IDEnemyInventoryItem::Howitzer_105mm);
                      for (int i = 0; i < 3; ++i) Destroyed(IDEnemyInventoryItem::Soldier_Infantry);
                  },
                  2, 2, 3},
        CountCase{"ALostBattleCountsOnlyForDailyBattle",
                  [] { return MissionGenerator::GenerateWinBattle(1, IDMapBattle::Orlin); },
                  [] {
                      BattleEnded();
                      LoggedIn();
                  },
                  0, 0, 0},
        CountCase{"DailyLoginCountsEnteringHome", [] { return MissionGenerator::GenerateDailLogin(); },
                  [] {
                      BattleEnded();
                      LoggedIn();
                  },
                  1, 1, 1},
        CountCase{"RestoredTargetCountsInfantry",
                  [] {
                      // Built from a stored record instead of by the generator, so the target has
                      // to come from extraDataJson: 1000 is infantry. That event counts and the
                      // howitzer event does not.
                      return std::make_shared<MissionDestroyEnemy>(
                          Record(MissionType::DestroyEnemy, 5, std::string(R"({"enemyId":1000})")));
                  },
                  [] {
                      Destroyed(IDEnemyInventoryItem::Soldier_Infantry);
                      Destroyed(IDEnemyInventoryItem::Howitzer_105mm);
                  },
                  1, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MissionTest, ATargetThatCannotBeReadNeverCountsAndDoesNotThrow) {
    // In order: no text, empty text, text that is not JSON, an object without the member, an
    // array, a number given as a string and a fraction. The last two name battleId, so for the
    // destroy mission they are objects without its own member.
    const std::vector<std::optional<std::string>> extras = {std::nullopt,   std::string(""),
                                                            std::string("oops"), std::string("{}"),
                                                            std::string("[3]"), std::string(R"({"battleId":"3"})"),
                                                            std::string(R"({"battleId":3.5})")};
    for (const auto& extra : extras) {
        SCOPED_TRACE(extra.value_or("<null>"));
        MissionWinBattle win(Record(MissionType::WinBattle, 1, extra));
        MissionDestroyEnemy destroy(Record(MissionType::DestroyEnemy, 1, extra));
        EXPECT_FALSE(win.HasTarget());
        EXPECT_FALSE(destroy.HasTarget());
        // Events for None matter as well: a target that could not be read must not fall back to
        // None and then match them.
        WinOf(IDMapBattle::None);
        WinOf(IDMapBattle::Orlin);
        Destroyed(IDEnemyInventoryItem::None);
        EXPECT_EQ(win.Data.amount, 0);
        EXPECT_EQ(destroy.Data.amount, 0);
    }
    // Two missions are built per entry, each logging one line, so seven entries give fourteen.
    EXPECT_EQ(log.CountContaining("it will not count"), 2 * static_cast<int>(extras.size()));
}

TEST_F(MissionTest, TheTargetIsStoredAsJsonAndReadBackFromIt) {
    auto win = MissionGenerator::GenerateWinBattle(1, IDMapBattle::Orlin);
    auto destroy = MissionGenerator::GenerateDestroyEnemy(9, IDEnemyInventoryItem::Howitzer_105mm);
    EXPECT_EQ(win->Data.extraDataJson, std::optional<std::string>(R"({"battleId":3})"));
    EXPECT_EQ(destroy->Data.extraDataJson, std::optional<std::string>(R"({"enemyId":1})"));
    EXPECT_EQ(MissionGenerator::GenerateDailyBattle()->Data.extraDataJson, std::nullopt);

    // Gets nothing but the record, so its target must be read back from the JSON text. The mission
    // it was copied from is disposed before the event, which shows that the two listen separately.
    MissionWinBattle restored(win->Data);
    win->Dispose();
    WinOf(IDMapBattle::Orlin);
    EXPECT_EQ(restored.Data.amount, 1);
    EXPECT_EQ(win->Data.amount, 0) << "a disposed mission no longer counts";
}

TEST_F(MissionTest, DisposingStopsListeningAndTheLastOneLeavesNoHandlerOnTheBus) {
    {
        auto a = MissionGenerator::GenerateDailyBattle();
        auto b = MissionGenerator::GenerateDailyBattle();
        a->Dispose();
        // A second Dispose must change nothing, least of all the subscription of the other
        // mission, which still counts the battle below.
        a->Dispose();
        BattleEnded();
        EXPECT_EQ(a->Data.amount, 0);
        EXPECT_EQ(b->Data.amount, 1);
    }
    // Both missions are gone at the end of the inner block, one disposed twice and one just
    // released. With its last handler the event's broker goes too, and Publish then answers false.
    EXPECT_FALSE(MorvaPipe::HasBroker<MissionDailyBattleExtraData>()) << "a mission going away stops listening";
    EXPECT_FALSE(MorvaPipe::Publish(MissionDailyBattleExtraData{}));
}

TEST_F(MissionTest, ADailyMissionEndsADayAfterItsStartAndAnEndlessOneNever) {
    MissionDataModel daily = MissionGenerator::NewDailyRecord("d", MissionType::DailyBattle, 1, 50);
    EXPECT_EQ(daily.TimeStart, kGenerated);
    EXPECT_EQ(daily.TimeEnd, Eng::DateTime(2025, 1, 2, 10, 0, 0, Eng::DateTime::Kind::Utc));
    // The end itself still belongs to the mission: at exactly TimeEnd it is not expired, one tick
    // later it is.
    clock->SetUtcNow(daily.TimeEnd);
    EXPECT_FALSE(daily.IsExpired());
    clock->SetUtcNow(daily.TimeEnd.AddTicks(1));
    EXPECT_TRUE(daily.IsExpired());

    daily.cycleType = MissionCycleType::Weekly;
    // SetTimeEnd counts from TimeStart and not from the clock, which by now stands on 2 January.
    // Seven days from 1 January give 8 January.
    daily.SetTimeEnd();
    EXPECT_EQ(daily.TimeEnd, Eng::DateTime(2025, 1, 8, 10, 0, 0, Eng::DateTime::Kind::Utc));

    MissionDataModel endless = daily;
    endless.cycleType = MissionCycleType::Infinity;
    endless.SetTimeEnd();
    // An endless mission gets the largest possible time, so the ordinary expiry comparison works
    // without a special case. Even the last whole second of 9999 is still before it, and in the
    // file it shows as seven nines after the seconds.
    EXPECT_EQ(endless.TimeEnd.Ticks(), Eng::DateTime::MaxTicks);
    clock->SetUtcNow(Eng::DateTime(9999, 12, 31, 23, 59, 59, Eng::DateTime::Kind::Utc));
    EXPECT_FALSE(endless.IsExpired());
    const std::string json = Eng::DumpJson(Eng::ToJsonValue(endless));
    EXPECT_NE(json.find(R"("TimeEnd":"9999-12-31T23:59:59.9999999Z")"), std::string::npos) << json;
}

TEST_F(MissionTest, TitlesAndDescriptionsComeFromTheMissionTableFilledPerKind) {
    auto destroy = MissionGenerator::GenerateDestroyEnemy(20, IDEnemyInventoryItem::Soldier_Infantry);
    // The count fills {0} and the enemy's name fills {1}. The name is looked up in the inventory
    // table by item number, here weapon_1000.
    EXPECT_EQ(destroy->GetMissionDescription(), "Destroy 20 x infantryman");
    EXPECT_EQ(destroy->GetMissionTitle(), "Search and destroy");
    EXPECT_EQ(destroy->DescriptionStr, "Destroy 20 x infantryman");
    EXPECT_EQ(destroy->TitleStr, "Search and destroy");
    EXPECT_EQ(MissionGenerator::GenerateWinBattle(1, IDMapBattle::Orlin)->GetMissionDescription(),
              "Win the battle: Orlin");
    EXPECT_EQ(MissionGenerator::GenerateDailyBattle()->GetMissionDescription(), "Play 1 battle(s)");
    // The login text has no placeholder to fill: shown exactly as the table has it.
    EXPECT_EQ(MissionGenerator::GenerateDailLogin()->GetMissionDescription(), "Open the game {0}");
}

// ---- Generation -----------------------------------------------------------------------------------

struct DestroyDraw {
    int kindIndex;
    int target;
    IDEnemyInventoryItem kind;
    std::pair<int, int> targetRange;
    int64_t coins;
};

TEST_F(MissionTest, TheRandomDestroyMissionDrawsTheKindThenATargetInItsRangeAndPaysPerUnit) {
    // The upper bound of a range is exclusive, so howitzer targets run from 6 to 12 and infantry
    // targets from 15 to 49. The reward is 8 coins per howitzer and 4 per infantryman: 9 x 8 = 72
    // and 20 x 4 = 80.
    const DestroyDraw draws[] = {{0, 9, IDEnemyInventoryItem::Howitzer_105mm, {6, 13}, 72},
                                 {1, 20, IDEnemyInventoryItem::Soldier_Infantry, {15, 50}, 80},
                                 {0, 12, IDEnemyInventoryItem::Howitzer_105mm, {6, 13}, 96},
                                 {1, 15, IDEnemyInventoryItem::Soldier_Infantry, {15, 50}, 60}};
    for (const auto& d : draws) {
        // The script must follow the order of the draws, kind first and then target. Clearing
        // asked keeps the ranges of the previous round out of the comparison.
        random->script = {d.kindIndex, d.target};
        random->asked.clear();
        auto m = MissionGenerator::GenerateDestroyEnemyRandom();
        EXPECT_EQ(random->asked, (std::vector<std::pair<int, int>>{{0, 2}, d.targetRange}));
        EXPECT_EQ(m->ExtraData.enemyId, d.kind);
        EXPECT_EQ(m->Data.amountPass, d.target);
        ASSERT_EQ(m->Data.rewardData.rewards.size(), 1u);
        EXPECT_EQ(m->Data.rewardData.rewards[0].CategoryId, IDCategoryInventoryItem::Currency);
        EXPECT_EQ(m->Data.rewardData.rewards[0].SubCategoryId, EnumToInt(IDCurrencyItem::VelkCoin));
        EXPECT_EQ(m->Data.rewardData.rewards[0].Quantity, d.coins);
    }

    // With a seeded stream every target stays in its range and both ends come up.
    std::set<int> howitzers, infantry;
    for (uint32_t seed = 1; seed <= 400; ++seed) {
        // Each seed gets a service of its own in place of the scripted one, so every mission comes
        // from the first draws of a new stream. TearDown puts the default service back.
        Eng::Random::SetService(std::make_shared<Eng::RandomService>(seed));
        auto m = MissionGenerator::GenerateDestroyEnemyRandom();
        (m->ExtraData.enemyId == IDEnemyInventoryItem::Howitzer_105mm ? howitzers : infantry).insert(m->Data.amountPass);
    }
    ASSERT_FALSE(howitzers.empty());
    ASSERT_FALSE(infantry.empty());
    EXPECT_EQ(*howitzers.begin(), 6);
    EXPECT_EQ(*howitzers.rbegin(), 12);
    EXPECT_EQ(*infantry.begin(), 15);
    EXPECT_EQ(*infantry.rbegin(), 49);
}

TEST_F(MissionTest, RewardsStopAtThe32BitLimitInsteadOfWrappingRound) {
    // A won battle pays 100 coins, so 30,000,000 of them would pay 3,000,000,000, which is more
    // than the 32-bit maximum of 2,147,483,647.
    EXPECT_EQ(MissionGenerator::GenerateWinBattle(30'000'000, IDMapBattle::Sarvo)->Data.rewardData.rewards[0].Quantity,
              std::numeric_limits<int32_t>::max());
}

// ---- The holder -----------------------------------------------------------------------------------

TEST_F(MissionTest, FirstStartGeneratesTheFourMissionsAndWritesThemBeforeReportingLoaded) {
    // Kind 0 and target 9: a destroy mission for nine howitzers, worth 72 coins.
    random->script = {0, 9};
    holder = NewHolder(Progress({"UUU", "LLL"}));
    // Holds back the completions of file operations, so the test can stop between a finished write
    // and the moment the load hears of it. Without that the two could not be told apart.
    auto held = std::make_unique<HeldCompletions>();
    Eng::Task<void> load = holder->LoadDataAsync();
    // Flush finishes the file work and Frame lets the engine take a step. The loop ends once the
    // completion of the read is held, or after five rounds if the read never comes.
    for (int i = 0; i < 5 && held->Count() == 0; ++i) {
        Eng::Files::Flush();
        Frame();
    }
    auto read = held->Take();
    ASSERT_EQ(read.size(), 1u) << "the read";
    // Delivering the read lets the load go on: it finds no stored missions, generates the set and
    // starts the write.
    for (auto& fn : read) fn();
    Eng::Files::Flush();
    EXPECT_NE(FileBytes("mission_data.dat"), Bytes("<missing>")) << "written";
    EXPECT_FALSE(holder->IsDoneLoad()) << "but not loaded until the write has completed";
    // Hands over the completion of the write, the last thing the load was waiting for. Holding
    // ends before the Await, so later completions run by themselves again.
    for (auto& fn : held->Release()) fn();
    held.reset();
    Await(std::move(load));
    EXPECT_TRUE(holder->IsDoneLoad());

    EXPECT_EQ(Live(), "daily_battle 0/1 50 win_battle 0/1 100 destroy_enemy 0/9 72 daily_login 0/1 50");
    // The four records differ only in id, target, reward, type and extra data, so the parts they
    // share are kept in head and tail. The extra data is JSON stored as a string inside JSON,
    // hence its escaped quotes.
    const std::string head = R"("TimeStart":"2025-01-01T10:00:00.0000000Z","TimeEnd":"2025-01-02T10:00:00.0000000Z",)"
                             R"("cycleType":1,"rewardData":{"rewards":[{"CategoryId":4,"SubCategoryId":1,"Quantity":)";
    const std::string tail = R"("isClaimed":false,"IsCompleted":false,"IsExpired":false,"IsCanClaim":false})";
    EXPECT_EQ(PlainTextOf("mission_data.dat"),
              R"({"data":{"dataRuntime":[{"id":"daily_battle","amount":0,"amountPass":1,)" + head +
                  R"(50}]},"missionType":0,"extraDataJson":null,)" + tail +
                  R"(,{"id":"win_battle","amount":0,"amountPass":1,)" + head +
                  R"(100}]},"missionType":1,"extraDataJson":"{\"battleId\":1}",)" + tail +
                  R"(,{"id":"destroy_enemy","amount":0,"amountPass":9,)" + head +
                  R"(72}]},"missionType":3,"extraDataJson":"{\"enemyId\":1}",)" + tail +
                  R"(,{"id":"daily_login","amount":0,"amountPass":1,)" + head +
                  R"(50}]},"missionType":4,"extraDataJson":null,)" + tail + R"(]},"deviceId":")" + kDeviceId +
                  "\"}");
}

struct RestartCase {
    const char* name;
    // Measured from the generation of the set, in hours so that a case can sit just below the day.
    double hoursLater;
    bool regenerated;
};
void PrintTo(const RestartCase& c, std::ostream* os) { *os << c.name; }

class Restart : public MissionTest, public ::testing::WithParamInterface<RestartCase> {};

TEST_P(Restart, KeepsTheSetAndItsProgressWithinADayAndReplacesTheWholeSetAfterIt) {
    const RestartCase& c = GetParam();
    // The first set asks for 20 infantrymen, worth 80 coins. The script set after the clock has
    // moved asks for 7 howitzers, worth 56, so the two sets are easy to tell apart.
    random->script = {1, 20};
    LoadHolder();
    BattleEnded();
    LoggedIn();
    // Set directly on the record, without an event, so that a third mission is complete. The
    // SaveData below is what carries this change into the file.
    holder->ListMissionBase[1]->Data.amount = 1; // won and not claimed
    holder->SaveData();
    Drain();
    const auto saved = FileBytes("mission_data.dat");

    clock->AdvanceSeconds(c.hoursLater * 3600);
    // Used only if the load generates a new set. When the old set is kept, its destroy mission
    // must still read 0/20.
    random->script = {0, 7};
    // Assigning the new holder releases the old one, so just one set of missions is left from here
    // on.
    holder = NewHolder(Progress({"UUU", "LLL"}));
    Await(holder->LoadDataAsync());
    Drain();
    if (!c.regenerated) {
        EXPECT_EQ(Live(), "daily_battle 1/1 50 win_battle 1/1 100 destroy_enemy 0/20 80 daily_login 1/1 50");
        // Keeping the set must not touch the file, unlike the battle progress holder, which saves
        // on every load.
        EXPECT_EQ(FileBytes("mission_data.dat"), saved) << "nothing is written at load";
        EXPECT_TRUE(holder->IsHaveMissionCompleted());
    } else {
        EXPECT_EQ(Live(), "daily_battle 0/1 50 win_battle 0/1 100 destroy_enemy 0/7 56 daily_login 0/1 50");
        EXPECT_EQ(holder->ListMissionBase[0]->Data.TimeStart, clock->UtcNow());
        EXPECT_FALSE(holder->IsHaveMissionCompleted()) << "unclaimed rewards of the old set are gone";
        const MissionData stored = Stored();
        // GenerateDefaultData by itself appends to the stored list, so a load that replaces the
        // set has to empty the list first. Otherwise eight records would be stored here.
        ASSERT_EQ(stored.dataRuntime.size(), 4u) << "the stored list holds the new set only";
        EXPECT_EQ(stored.dataRuntime[2].amountPass, 7);
        EXPECT_EQ(stored.dataRuntime[0].TimeStart, clock->UtcNow());
    }
}

// The middle case is 24 hours less one second, 86,399 seconds after generation, and still keeps
// the set.
INSTANTIATE_TEST_SUITE_P(Table, Restart,
                         ::testing::Values(RestartCase{"TwoHoursLater", 2, false},
                                           RestartCase{"JustUnderADay", 24 - 1.0 / 3600, false},
                                           RestartCase{"TwentyFiveHoursLater", 25, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MissionTest, MissionsReplacedByARegenerationOrAReloadStopCounting) {
    LoadHolder();
    // The extra reference keeps the mission alive after the holder has dropped it. Its destructor
    // therefore cannot end the listening, and the holder has to dispose of the missions it
    // replaces.
    const std::shared_ptr<MissionBase> first = holder->ListMissionBase[0];
    holder->GenerateDefaultData();
    const std::shared_ptr<MissionBase> second = holder->ListMissionBase[0];
    EXPECT_EQ(holder->Data().dataRuntime.size(), 8u) << "generation appends to the stored list";
    Await(holder->LoadDataAsync()); // the loading sequence starting over
    // One event reaches whatever still listens. Only the mission from the last load may count it,
    // or a single battle would be credited several times.
    BattleEnded();
    EXPECT_EQ(first->Data.amount, 0);
    EXPECT_EQ(second->Data.amount, 0);
    EXPECT_EQ(holder->ListMissionBase[0]->Data.amount, 1);
}

struct TargetCase {
    const char* name;
    std::vector<std::string> states; // "NHV" per battle
    BattleDiffType diff;
    std::string configured;          // empty: the first unlocked, the rest locked
    IDMapBattle expected;
};
void PrintTo(const TargetCase& c, std::ostream* os) { *os << c.name; }

class WinTarget : public MissionTest, public ::testing::WithParamInterface<TargetCase> {};

// The expected battle depends on states, difficulty and catalogue together, because the progress
// holder reconciles the states before the mission holder reads them.
TEST_P(WinTarget, IsTheFurthestUnlockedBattleAtTheCurrentDifficultyOrElseTheFirst) {
    const TargetCase& c = GetParam();
    LoadHolder(Progress(c.states, c.diff, c.configured));
    // The win mission is second in the generated set. The cast gives null for any other kind, and
    // the assertion then stops the test before the pointer is used.
    auto* win = dynamic_cast<MissionWinBattle*>(holder->ListMissionBase.at(1).get());
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->ExtraData.battleId, c.expected);
}

// The two middle cases share the same states. At hard the middle letters read W, W, U, so battle 3
// is chosen; at normal the first letters read W, U, L, so it is battle 2. In the last case battle
// 3 is unlocked but configured as coming soon, so it is passed over. With the other two won, the
// choice falls back to battle 1.
INSTANTIATE_TEST_SUITE_P(
    Table, WinTarget,
    ::testing::Values(
        TargetCase{"FourWonFifthUnlocked", {"WWW", "WWW", "WWW", "WWW", "ULL", "LLL"}, BattleDiffType::Normal, "",
                   IDMapBattle::Brasko},
        TargetCase{"EveryBattleWon", {"WWW", "WWW", "WWW"}, BattleDiffType::Normal, "", IDMapBattle::Sarvo},
        TargetCase{"FollowsTheCurrentDifficulty", {"WWU", "UWL", "LUL"}, BattleDiffType::Hard, "", IDMapBattle::Orlin},
        TargetCase{"SameStatesAtNormal", {"WWU", "UWL", "LUL"}, BattleDiffType::Normal, "", IDMapBattle::Tessan},
        TargetCase{"AComingSoonBattleIsSkipped", {"WWW", "WWW", "UUU"}, BattleDiffType::Normal, "UUS",
                   IDMapBattle::Sarvo}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MissionTest, ALoadWithoutABattleProgressHolderFails) {
    holder = NewHolder(nullptr);
    Eng::Task<void> load = holder->LoadDataAsync();
    // Pumped by hand for at most ten rounds, so that the fault can be checked on the task itself.
    for (int i = 0; i < 10 && !load.IsCompleted(); ++i) Pump();
    EXPECT_TRUE(load.IsFaulted());
    EXPECT_FALSE(holder->IsDoneLoad());
}

TEST_F(MissionTest, RecordsOfATypeWithoutAKindAreSkippedAndLeaveTheFileAtTheNextSave) {
    // Of the five records, WinAnyBattle and the unnamed type 99 have no kind. The win mission with
    // unreadable extra data does have one, so it stays in the list although it can never count.
    Store({Record(MissionType::DailyBattle, 1), Record(MissionType::WinAnyBattle, 1),
           Record(static_cast<MissionType>(99), 1), Record(MissionType::WinBattle, 1, std::string("oops")),
           Record(MissionType::DailyLogin, 1)});
    const auto before = FileBytes("mission_data.dat");
    LoadHolder();
    Drain();
    ASSERT_EQ(holder->ListMissionBase.size(), 3u);
    EXPECT_EQ(holder->ListMissionBase[0]->Data.missionType, MissionType::DailyBattle);
    EXPECT_EQ(holder->ListMissionBase[1]->Data.missionType, MissionType::WinBattle);
    EXPECT_EQ(holder->ListMissionBase[2]->Data.missionType, MissionType::DailyLogin);
    // Skipping a record is not a reason to write: the file still holds all five until the next
    // save.
    EXPECT_EQ(FileBytes("mission_data.dat"), before);
    EXPECT_EQ(log.CountContaining("which no mission kind plays"), 2);

    // The save writes the records of the live missions, so the two skipped ones are gone from the
    // file afterwards.
    holder->SaveData();
    Drain();
    std::vector<MissionType> types;
    for (const auto& r : Stored().dataRuntime) types.push_back(r.missionType);
    EXPECT_EQ(types, (std::vector<MissionType>{MissionType::DailyBattle, MissionType::WinBattle,
                                               MissionType::DailyLogin}));
}

TEST_F(MissionTest, SaveDataBeforeTheMissionsHaveLoadedWritesNothing) {
    Store({Record(MissionType::DailyBattle, 1)});
    const auto before = FileBytes("mission_data.dat");
    holder = NewHolder(Progress({"UUU"}));
    // Before a load the holder has no missions, so a save at this point would replace the stored
    // list with an empty one.
    holder->SaveData();
    Drain();
    EXPECT_EQ(FileBytes("mission_data.dat"), before);
    Await(holder->LoadDataAsync());
    EXPECT_EQ(holder->ListMissionBase.size(), 1u) << "the stored mission is still there to load";
}

TEST_F(MissionTest, ACompletedMissionCanBeClaimedUntilClaimedEvenOnceExpired) {
    LoadHolder();
    EXPECT_FALSE(holder->IsHaveMissionCompleted());
    LoggedIn();
    EXPECT_TRUE(holder->IsHaveMissionCompleted());
    // Two days on, the login mission has expired. No load has run in between, so the set has not
    // been replaced and its reward can still be claimed.
    clock->AdvanceSeconds(48 * 3600.0);
    EXPECT_TRUE(holder->ListMissionBase[3]->Data.IsExpired());
    EXPECT_TRUE(holder->IsHaveMissionCompleted());
    // Once claimed, the mission no longer counts as waiting, though its amount is still at the
    // target.
    holder->ListMissionBase[3]->Data.isClaimed = true;
    EXPECT_FALSE(holder->IsHaveMissionCompleted());
}

} // namespace
