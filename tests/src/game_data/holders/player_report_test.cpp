// The player and battle report holders: identifiers made once, tallies.
#include "engine/platform/Json.h"
#include "tests/support/PersistenceFixture.h"

#include "src/game_data/holders/BattleReportDataHolder.h"
#include "src/game_data/holders/PlayerDataHolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <memory>
#include <regex>
#include <string>
#include <vector>

using namespace PersistenceTesting;

namespace {

// Runs the player and battle report holders against files in the fixture's data directory, then
// compares what each holder keeps in memory with what its file holds. A start is played by
// building new holders on the same file names and awaiting LoadDataAsync, so only the files carry
// anything across. Identifiers differ from run to run, so a test first matches their shape with
// this pattern and then builds the expected file text from the value it read.
const std::regex kGuid("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");

class PlayerAndReport : public PersistenceTest {
protected:
    void SetUp() override {
        PersistenceTest::SetUp();
        Fresh();
    }
    // Replaces both holders with new objects on the same file names. Called in the middle of a
    // test it plays a restart: memory is gone and the files stay.
    void Fresh() {
        player = std::make_shared<PlayerDataHolder>();
        player->fileName = "player_data";
        report = std::make_shared<BattleReportDataHolder>();
        report->fileName = "battle_report_data";
    }
    std::shared_ptr<PlayerDataHolder> player;
    std::shared_ptr<BattleReportDataHolder> report;
};

TEST_F(PlayerAndReport, FirstStartMakesIdentifiersAndASecondStartKeepsThemWithoutWriting) {
    EXPECT_FALSE(player->IsExempted());
    // The task is held instead of awaited at once, so that IsExempted can be checked while the
    // load is still under way.
    Eng::Task<void> load = player->LoadDataAsync();
    EXPECT_FALSE(player->IsExempted()) << "not exempt until the load has completed";
    Await(std::move(load));
    EXPECT_TRUE(player->IsExempted());
    Await(report->LoadDataAsync());

    const std::string playerId = player->Data().playerId;
    const std::string reportId = report->Data().id;
    EXPECT_TRUE(std::regex_match(playerId, kGuid)) << playerId;
    EXPECT_TRUE(std::regex_match(reportId, kGuid)) << reportId;
    EXPECT_NE(playerId, reportId);
    // The device identifier closes the document, outside the data member, so both expected file
    // texts can share this ending.
    const std::string device = std::string(",\"deviceId\":\"") + kDeviceId + "\"}";
    EXPECT_EQ(PlainTextOf("player_data.dat"), "{\"data\":{\"playerId\":\"" + playerId + "\"}" + device);
    EXPECT_EQ(PlainTextOf("battle_report_data.dat"),
              "{\"data\":{\"id\":\"" + reportId + "\",\"dataAlly\":[],\"dataEnemy\":[]}" + device);

    // The progress tests expect even a save of unchanged states to give different bytes, so equal
    // raw bytes here mean that the second start did not write.
    const auto playerFile = FileBytes("player_data.dat");
    const auto reportFile = FileBytes("battle_report_data.dat");
    Fresh();
    Await(player->LoadDataAsync());
    Await(report->LoadDataAsync());
    // Lets pending work finish first, so that a late save would still show up in the byte
    // comparison.
    Drain();
    EXPECT_EQ(player->Data().playerId, playerId);
    EXPECT_EQ(report->Data().id, reportId);
    EXPECT_EQ(FileBytes("player_data.dat"), playerFile);
    EXPECT_EQ(FileBytes("battle_report_data.dat"), reportFile);
}

TEST_F(PlayerAndReport, AnUnreadableFileStartsOverWithNewIdentifiers) {
    WriteFile("player_data.dat", Bytes("not a save file"));
    // Unlike the player file, this one is properly enciphered JSON with a tally of 4 for item 1.
    // An empty dataAlly afterwards shows that the stored record was dropped as a whole, not just
    // given a new id.
    WriteFile("battle_report_data.dat", Encipher("{\"data\":{\"id\":\"\",\"dataAlly\":[{\"amount\":4,\"idItem\":1}]},"
                                                 "\"deviceId\":\"" + std::string(kDeviceId) + "\"}"));
    Await(player->LoadDataAsync());
    Await(report->LoadDataAsync());
    EXPECT_TRUE(std::regex_match(player->Data().playerId, kGuid));
    EXPECT_TRUE(std::regex_match(report->Data().id, kGuid));
    EXPECT_TRUE(report->Data().dataAlly.empty()) << "a report without an id starts empty";
    // Reads the identifier back from the file: one held only in memory would change again at the
    // next start.
    EXPECT_EQ(LocalStorage::LoadData<PlayerDataModel>("player_data.dat").playerId, player->Data().playerId);
}

TEST_F(PlayerAndReport, AFailedSaveFailsEitherLoadAndTheNextAttemptMakesTheIdentifier) {
    // A directory in the place of the temporary file makes the write fail, while reading the
    // absent data file goes its normal way.
    std::filesystem::create_directories(_data / "player_data.dat.tmp");
    std::filesystem::create_directories(_data / "battle_report_data.dat.tmp");
    Eng::Task<void> playerLoad = player->LoadDataAsync();
    Eng::Task<void> reportLoad = report->LoadDataAsync();
    // The limit of ten rounds turns a load that never completes into a failed check instead of a
    // hang.
    for (int i = 0; i < 10 && !(playerLoad.IsCompleted() && reportLoad.IsCompleted()); ++i) Pump();
    EXPECT_TRUE(playerLoad.IsFaulted());
    EXPECT_TRUE(reportLoad.IsFaulted());
    EXPECT_FALSE(player->IsExempted());

    std::filesystem::remove_all(_data / "player_data.dat.tmp");
    // The same holder loads again, so a failed attempt must leave nothing behind that blocks the
    // next one.
    Await(player->LoadDataAsync());
    EXPECT_TRUE(player->IsExempted());
    EXPECT_EQ(LocalStorage::LoadData<PlayerDataModel>("player_data.dat").playerId, player->Data().playerId);
}

TEST_F(PlayerAndReport, ChangeDataAddsEachBattleToTheTalliesInFirstReportedOrderAndSaves) {
    Await(report->LoadDataAsync());
    Await(report->ChangeData({{5, IDInventoryItem::Howitzer_105mm}}, {{2, IDEnemyInventoryItem::Soldier_Infantry}}));
    // Amounts add up per item: howitzers 5 + 3 = 8, infantry 2 + 4 + 6 = 12, the last two within
    // one call. Infantry stays first in dataEnemy because the first battle reported it, although
    // this call lists the enemy howitzer before it.
    Await(report->ChangeData({{3, IDInventoryItem::Howitzer_105mm}, {2, IDInventoryItem::Mortar_60mm}},
                             {{1, IDEnemyInventoryItem::Howitzer_105mm},
                              {4, IDEnemyInventoryItem::Soldier_Infantry},
                              {6, IDEnemyInventoryItem::Soldier_Infantry}}));

    const std::string expected = "{\"id\":\"" + report->Data().id +
                                 "\",\"dataAlly\":[{\"amount\":8,\"idItem\":1},{\"amount\":2,\"idItem\":50}],"
                                 "\"dataEnemy\":[{\"amount\":12,\"idItem\":1000},{\"amount\":1,\"idItem\":1}]}";
    EXPECT_EQ(Eng::DumpJson(Eng::ToJsonValue(report->Data())), expected);
    EXPECT_EQ(PlainTextOf("battle_report_data.dat"),
              "{\"data\":" + expected + ",\"deviceId\":\"" + std::string(kDeviceId) + "\"}");

    // A tally stops at the 32-bit limit instead of wrapping round.
    report->SetDataAlly(IDInventoryItem::Howitzer_105mm, std::numeric_limits<int32_t>::max());
    // The tally already stood at 8, so adding the largest 32-bit value would overflow. Index 0 is
    // the howitzer, the first ally item reported.
    EXPECT_EQ(report->Data().dataAlly[0].amount, std::numeric_limits<int32_t>::max());
}

} // namespace
