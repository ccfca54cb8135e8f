// The battle progress holder: reconcile with the catalogue, wins and the difficulty.
#include "tests/support/PersistenceFixture.h"

#include "src/game_data/holders/BattleReportDataHolder.h"
#include "src/game_data/holders/MapBattleDataHolder.h"
#include "src/game_data/holders/PlayerDataHolder.h"

#include "engine/platform/Json.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <memory>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

using namespace PersistenceTesting;
using Status = MapBattlePlayStatus;
using Diff = BattleDiffType;

namespace {

// One letter per state: S coming soon, L locked, U unlocked, W won.
char Letter(Status s) {
    switch (s) {
    case Status::CommingSoon:
        return 'S';
    case Status::Locked:
        return 'L';
    case Status::Unlocked:
        return 'U';
    case Status::Won:
        return 'W';
    }
    // Reached only by a value outside the four named states. The question mark then shows up in
    // the compared text.
    return '?';
}
// The reverse of Letter, except that 'S' needs no case: every letter other than L, U and W reads
// as coming soon, a mistyped one included.
Status FromLetter(char c) {
    switch (c) {
    case 'L':
        return Status::Locked;
    case 'U':
        return Status::Unlocked;
    case 'W':
        return Status::Won;
    default:
        return Status::CommingSoon;
    }
}

// "NHV" states of one battle, e.g. "WUL".
std::string States(const MapBattleData& e) {
    // The middle letter is mapBattlePlayStatus, the state that a win at Diff::Hard changes.
    return {Letter(e.mapBattlePlayNormalStatus), Letter(e.mapBattlePlayStatus), Letter(e.mapBattlePlayVeryHardStatus)};
}
// Battles as "NHV/c", one per battle, where c is the configured state.
std::string Describe(const std::vector<MapBattleData>& list) {
    std::string out;
    for (const auto& e : list) out += (out.empty() ? "" : " ") + States(e) + "/" + Letter(e.configPlayStatus);
    return out;
}

// A catalogue of battles 1.. with these configured states ("ULLS").
std::shared_ptr<MapBattleDataConfig> Catalogue(const std::string& configured) {
    auto config = std::make_shared<MapBattleDataConfig>();
    // Battle ids start at 1, so the entry at position i is battle i + 1. Saved numbers its battles
    // the same way, which keeps both lists aligned by position.
    for (size_t i = 0; i < configured.size(); ++i) {
        MapBattleConfigData entry;
        entry.idBattle = static_cast<IDMapBattle>(i + 1);
        entry.configPlayStatus = FromLetter(configured[i]);
        config->defaultData.push_back(entry);
    }
    return config;
}

// A saved list of battles 1.. with these "NHV" states and a stale configured state.
std::shared_ptr<MapBattleDataRuntime> Saved(const std::vector<std::string>& states, Diff diff) {
    auto record = std::make_shared<MapBattleDataRuntime>();
    record->currentDiffType = diff;
    for (size_t i = 0; i < states.size(); ++i) {
        MapBattleData e;
        e.idBattle = static_cast<IDMapBattle>(i + 1);
        // Each string must have at least three letters, since the indexes are not checked.
        e.mapBattlePlayNormalStatus = FromLetter(states[i][0]);
        e.mapBattlePlayStatus = FromLetter(states[i][1]);
        e.mapBattlePlayVeryHardStatus = FromLetter(states[i][2]);
        // Locked for every battle, whatever the catalogue says. A loaded "/U" or "/S" therefore
        // proves that the configured state was taken from the catalogue and not from the file.
        e.configPlayStatus = Status::Locked;
        record->DataRuntime.push_back(e);
    }
    return record;
}

// Ties the helpers to one file: Store writes it directly, a holder from MakeHolder loads and saves
// it, and Stored reads it back past the holder. Store has to run before the load, and a second
// MakeHolder on the same file plays a restart.
class ProgressTest : public PersistenceTest {
protected:
    // The holder comes back not yet loaded, so a test can still prepare or break its file first.
    std::shared_ptr<MapBattleDataHolder> MakeHolder(const std::string& configured) {
        auto holder = std::make_shared<MapBattleDataHolder>();
        holder->fileName = "map_battle_data";
        holder->mapBattleDataConfig = Catalogue(configured);
        return holder;
    }
    void Store(const std::vector<std::string>& states, Diff diff = Diff::Normal) {
        WriteFile("map_battle_data.dat", LocalStorage::EncodeRecord(Saved(states, diff)));
    }
    static MapBattleDataRuntime Stored() { return LocalStorage::LoadData<MapBattleDataRuntime>("map_battle_data.dat"); }
    // Makes a directory where the file's temporary copy goes, so every write of it fails.
    void BreakWrites(const std::string& file) { std::filesystem::create_directories(_data / (file + ".tmp")); }
};

// ---- Load and reconcile ------------------------------------------------------------------------

struct ReconcileCase {
    const char* name;
    std::string catalogue;          // configured states, one letter per battle
    std::vector<std::string> saved; // "NHV" per battle; empty: no file (a new player)
    std::string expected;           // after the load, "NHV/c" per battle
};
void PrintTo(const ReconcileCase& c, std::ostream* os) { *os << c.name; }

class Reconcile : public ProgressTest, public ::testing::WithParamInterface<ReconcileCase> {};

TEST_P(Reconcile, LoadOpensWhatTheCatalogueOpensAndChainsLockedAndUnlockedStatesToThePreviousWin) {
    const ReconcileCase& c = GetParam();
    if (!c.saved.empty()) Store(c.saved);
    // For a new player there is no file, and FileBytes then gives a marker instead of contents, so
    // the later comparison also shows that the file was created.
    const auto before = FileBytes("map_battle_data.dat");
    auto holder = MakeHolder(c.catalogue);
    Await(holder->LoadDataAsync());
    EXPECT_TRUE(holder->IsDoneLoad());
    EXPECT_EQ(Describe(holder->Data()->DataRuntime), c.expected);
    // Every load saves what it ends with.
    EXPECT_NE(FileBytes("map_battle_data.dat"), before);
    EXPECT_EQ(Describe(Stored().DataRuntime), c.expected);
}

// The chain runs per difficulty, in list order, on states already reconciled. With "UL" and
// {"WUU", "SSS"}, battle 2 is now locked by the catalogue: battle 1 is won at normal, which gives
// U, and not at the other two, which gives L, hence "ULL". In the third case battle 3 loses its
// normal U because battle 2 is only unlocked there, while its W stays. The entry beyond the
// catalogue keeps "UUU" though the battle before it is not won.
INSTANTIATE_TEST_SUITE_P(
    Table, Reconcile,
    ::testing::Values(
        ReconcileCase{"NewPlayerTakesTheCatalogueStates", "ULLS", {}, "UUU/U LLL/L LLL/L SSS/S"},
        ReconcileCase{"ComingSoonThatTheCatalogueNowLocksIsLockedOrUnlockedByThePreviousWin",
                      "UL",
                      {"WUU", "SSS"},
                      "WUU/U ULL/L"},
        ReconcileCase{"UnlockedWithoutAPreviousWinIsLocked", "ULL", {"WUU", "UUU", "UUW"}, "WUU/U ULL/L LLW/L"},
        ReconcileCase{"WonAndComingSoonAreLeftAloneAndTheFirstBattleIsNeverChained",
                      "UUSS",
                      {"LLW", "WSS", "SSS", "WSS"},
                      "LLW/U WLU/U SSS/S WSS/S"},
        ReconcileCase{"AComingSoonFirstBattleStaysSoAndKeepsTheNextLocked", "SL", {"SSS", "SSS"}, "SSS/S LLL/L"},
        ReconcileCase{"BattlesAddedToTheCatalogueLaterAreNotAdded", "ULLL", {"WWW", "UUU"}, "WWW/U UUU/L"},
        ReconcileCase{"EntriesBeyondTheCatalogueAreKeptButNeverPlayable",
                      "UL",
                      {"WWW", "UUU", "UUU"},
                      "WWW/U UUU/L UUU/S"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgressTest, FirstStartWritesTheRecordInItsFileFormat) {
    auto holder = MakeHolder("UL");
    Await(holder->LoadDataAsync());
    // Fixes the member names, their order and the enum numbers: locked is 1, unlocked 2, normal
    // difficulty 1. States are stored as bare numbers, so renumbering an enum would change what
    // existing files mean.
    EXPECT_EQ(PlainTextOf("map_battle_data.dat"),
              std::string("{\"data\":{\"currentDiffType\":1,\"DataRuntime\":["
                          "{\"idBattle\":1,\"mapBattlePlayNormalStatus\":2,\"mapBattlePlayStatus\":2,"
                          "\"mapBattlePlayVeryHardStatus\":2,\"configPlayStatus\":2},"
                          "{\"idBattle\":2,\"mapBattlePlayNormalStatus\":1,\"mapBattlePlayStatus\":1,"
                          "\"mapBattlePlayVeryHardStatus\":1,\"configPlayStatus\":1}]},\"deviceId\":\"") +
                  kDeviceId + "\"}");
}

struct DifficultyCase {
    const char* name;
    std::string dataJson; // the file's data member; empty: no file
    Diff expected;
};
void PrintTo(const DifficultyCase& c, std::ostream* os) { *os << c.name; }

class DifficultyAtLoad : public ProgressTest, public ::testing::WithParamInterface<DifficultyCase> {};

TEST_P(DifficultyAtLoad, IsNormalForANewPlayerAndHardWhenTheFileHasNone) {
    const DifficultyCase& c = GetParam();
    // The JSON is put together by hand instead of through EncodeRecord, so that a case can leave a
    // member out or store a difficulty of 0.
    if (!c.dataJson.empty())
        WriteFile("map_battle_data.dat",
                  Encipher("{\"data\":" + c.dataJson + ",\"deviceId\":\"" + std::string(kDeviceId) + "\"}"));
    auto holder = MakeHolder("UL");
    Await(holder->LoadDataAsync());
    EXPECT_EQ(holder->Data()->currentDiffType, c.expected);
    // The file must agree with memory, because the load saves the difficulty it settled on.
    EXPECT_EQ(Stored().currentDiffType, c.expected);
}

// One entry is enough here: the list only has to be non-empty, because a load treats an empty one
// as a new player.
const std::string kTwoBattles = "[{\"idBattle\":1,\"mapBattlePlayNormalStatus\":2,\"mapBattlePlayStatus\":2,"
                                "\"mapBattlePlayVeryHardStatus\":2,\"configPlayStatus\":2}]";

// A stored 0 and an absent member both become Hard, while a new player gets Normal. The last case
// shows which rule goes first: with an empty list the stored 3 is dropped and Normal is used.
INSTANTIATE_TEST_SUITE_P(
    Table, DifficultyAtLoad,
    ::testing::Values(DifficultyCase{"NewPlayer", "", Diff::Normal},
                      DifficultyCase{"StoredNone", "{\"currentDiffType\":0,\"DataRuntime\":" + kTwoBattles + "}",
                                     Diff::Hard},
                      DifficultyCase{"MemberAbsent", "{\"DataRuntime\":" + kTwoBattles + "}", Diff::Hard},
                      DifficultyCase{"StoredVeryHard", "{\"currentDiffType\":3,\"DataRuntime\":" + kTwoBattles + "}",
                                     Diff::VeryHard},
                      DifficultyCase{"StoredListEmptyIsANewPlayer", "{\"currentDiffType\":3,\"DataRuntime\":[]}",
                                     Diff::Normal}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgressTest, GetBattleDataAnswersTheCatalogueStateByPositionAndAnAllZeroEntryForAnUnknownBattle) {
    Store({"WLL", "ULL"});
    auto holder = MakeHolder("UL");
    Await(holder->LoadDataAsync());

    const MapBattleData second = holder->GetBattleData(IDMapBattle::Tessan);
    EXPECT_EQ(second.idBattle, IDMapBattle::Tessan);
    EXPECT_EQ(States(second), "ULL");
    EXPECT_EQ(second.configPlayStatus, Status::Locked);

    // The list has two battles and Orlin is the third, so there is no entry to return. The answer
    // is a default entry whose states print as 'S', not an error.
    const MapBattleData missing = holder->GetBattleData(IDMapBattle::Orlin);
    EXPECT_EQ(missing.idBattle, IDMapBattle::None);
    EXPECT_EQ(States(missing) + Letter(missing.configPlayStatus), "SSSS");

    // Outside the three difficulties: Locked to read, ignored to write.
    MapBattleData e = second;
    // Works on a copy, so these calls leave the holder's own entry as it was. The value 7 checks a
    // number that the enum does not name, besides its None.
    EXPECT_EQ(e.GetBattleStatus(Diff::None), Status::Locked);
    EXPECT_EQ(e.GetBattleStatus(static_cast<Diff>(7)), Status::Locked);
    e.SetBattleStatus(Diff::None, Status::Won);
    e.SetBattleStatus(static_cast<Diff>(7), Status::Won);
    EXPECT_EQ(States(e), "ULL");
}

TEST_F(ProgressTest, AFailedSaveFailsTheLoad) {
    // Must come before the load: a new player's load has to write the file, and that write is what
    // fails here.
    BreakWrites("map_battle_data.dat");
    auto holder = MakeHolder("UL");
    Eng::Task<void> load = holder->LoadDataAsync();
    for (int i = 0; i < 10 && !load.IsCompleted(); ++i) Pump();
    EXPECT_TRUE(load.IsFaulted());
    EXPECT_FALSE(holder->IsDoneLoad());
}

// ---- Wins and the difficulty ------------------------------------------------------------------

struct WinCase {
    const char* name;
    Diff diff;
    std::string catalogue;
    std::vector<std::string> saved; // consistent with the catalogue, so the load keeps them
    IDMapBattle won;
    std::string expected; // "NHV" per battle, space-separated
};
void PrintTo(const WinCase& c, std::ostream* os) { *os << c.name; }

class WonBattleTable : public ProgressTest, public ::testing::WithParamInterface<WinCase> {};

TEST_P(WonBattleTable, MarksTheBattleWonAtTheCurrentDifficultyAndUnlocksOnlyALockedNextBattleThere) {
    const WinCase& c = GetParam();
    Store(c.saved, c.diff);
    auto holder = MakeHolder(c.catalogue);
    Await(holder->LoadDataAsync());
    // Taken after the load, which writes the file itself, so that a difference further down can
    // only come from the win.
    const auto before = FileBytes("map_battle_data.dat");

    Await(holder->WonBattle(c.won));

    std::string states;
    for (const auto& e : holder->Data()->DataRuntime) states += (states.empty() ? "" : " ") + States(e);
    EXPECT_EQ(states, c.expected);
    std::string stored;
    for (const auto& e : Stored().DataRuntime) stored += (stored.empty() ? "" : " ") + States(e);
    EXPECT_EQ(stored, c.expected);
    EXPECT_NE(FileBytes("map_battle_data.dat"), before) << "a win always saves";
}

// Only the letter of the current difficulty moves. In the first case normal turns "UUU LLL" into
// "WUU ULL": battle 1 is won and battle 2 goes from L to U. At very hard the third letters change
// instead, "WWU UUL" into "WWW UUU". A next battle that is coming soon or already won keeps its
// state.
INSTANTIATE_TEST_SUITE_P(
    Table, WonBattleTable,
    ::testing::Values(
        WinCase{"FirstBattleAtNormal", Diff::Normal, "ULL", {"UUU", "LLL", "LLL"}, IDMapBattle::Sarvo,
                "WUU ULL LLL"},
        WinCase{"AtVeryHardOnly", Diff::VeryHard, "ULL", {"WWU", "UUL", "LLL"}, IDMapBattle::Sarvo, "WWW UUU LLL"},
        WinCase{"NextComingSoonStaysComingSoon", Diff::Normal, "UUUS", {"WLL", "WLL", "ULL", "SSS"},
                IDMapBattle::Orlin, "WLL WLL WLL SSS"},
        WinCase{"NextAlreadyWonStaysWon", Diff::Hard, "UL", {"UUU", "LWL"}, IDMapBattle::Sarvo, "UWU LWL"},
        WinCase{"LastBattleHasNoNext", Diff::Normal, "UL", {"WUU", "ULL"}, IDMapBattle::Tessan, "WUU WLL"},
        WinCase{"UnknownBattleChangesNothingButStillSaves", Diff::Normal, "UL", {"UUU", "LLL"},
                IDMapBattle::Hollin, "UUU LLL"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgressTest, AWinWhoseSaveFailsIsLoggedAndKeptInMemory) {
    auto holder = MakeHolder("UL");
    Await(holder->LoadDataAsync());
    // Broken only after the load, so the file already holds one good save that the failed one must
    // leave intact.
    BreakWrites("map_battle_data.dat");
    // Unlike a load, a win whose save fails still completes normally: the failure goes to the log,
    // and the win and the unlocked next battle stay in memory.
    Await(holder->WonBattle(IDMapBattle::Sarvo));
    EXPECT_EQ(Describe(holder->Data()->DataRuntime), "WUU/U ULL/L");
    EXPECT_EQ(log.CountContaining("[MapBattleDataHolder]"), 1);
    EXPECT_EQ(Describe(Stored().DataRuntime), "UUU/U LLL/L") << "the file keeps the last good save";
}

TEST_F(ProgressTest, TheChosenDifficultyIsSavedAndKeptAcrossAStartWhileThePlayingBattleIsNot) {
    auto holder = MakeHolder("UL");
    Await(holder->LoadDataAsync());
    EXPECT_EQ(holder->idMapPlaying, IDMapBattle::None);
    // Set before the difficulty is saved, so that the search of the file text below would find it
    // if it were stored.
    holder->idMapPlaying = IDMapBattle::Tessan;
    holder->SetCurrentHardType(Diff::VeryHard);
    EXPECT_EQ(holder->Data()->currentDiffType, Diff::VeryHard);
    // SetCurrentHardType is not awaited here, so its save has to be drained before the file is
    // read.
    Drain();
    EXPECT_EQ(Stored().currentDiffType, Diff::VeryHard);
    EXPECT_EQ(PlainTextOf("map_battle_data.dat").find("idMapPlaying"), std::string::npos);

    auto next = MakeHolder("UL");
    Await(next->LoadDataAsync());
    EXPECT_EQ(next->Data()->currentDiffType, Diff::VeryHard);
    EXPECT_EQ(next->idMapPlaying, IDMapBattle::None);
}

} // namespace
