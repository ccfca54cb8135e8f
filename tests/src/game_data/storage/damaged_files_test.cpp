// Save files that are too large or nested too deep read as the default record; the parser refuses
// nesting that would exhaust the stack.
#include "tests/support/PersistenceFixture.h"

#include "src/game_data/holders/PlayerDataHolder.h"
#include "src/game_data/storage/LocalStorage.h"

#include "engine/platform/Files.h"
#include "engine/platform/Json.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace PersistenceTesting;

namespace {

class DamagedSaveFiles : public PersistenceTest {};

#if defined(__SANITIZE_ADDRESS__)
#define GAME_TEST_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GAME_TEST_UNDER_ASAN 1
#endif
#endif

bool MakeHugeSparseFile(const std::filesystem::path& file) {
#if defined(GAME_TEST_UNDER_ASAN)
    (void)file;
    return false; // the sanitizer's allocator aborts on the request instead of failing it
#else
    std::error_code ec;
    std::filesystem::resize_file(file, uint64_t(1) << 42, ec); // 4 TiB, sparse
    return !ec;
#endif
}

TEST_F(DamagedSaveFiles, AHugeSaveFileReadsAsTheDefaultRecord) {
    WriteFile("player_data.dat", Bytes("x"));
    if (!MakeHugeSparseFile(_data / "player_data.dat")) GTEST_SKIP() << "no huge sparse file here";

    PlayerDataHolder holder;
    holder.fileName = "player_data";
    Await(holder.LoadDataAsync());
    EXPECT_EQ(holder.Data().playerId.size(), 36u);
}

TEST_F(DamagedSaveFiles, AHugeSaveFileBlockingReadIsTheDefault) {
    WriteFile("player_data.dat", Bytes("x"));
    if (!MakeHugeSparseFile(_data / "player_data.dat")) GTEST_SKIP() << "no huge sparse file here";
    PlayerDataModel record;
    EXPECT_NO_THROW(record = LocalStorage::LoadData<PlayerDataModel>("player_data.dat"));
    EXPECT_TRUE(record.IsEmpty());
}

// A "data" member nested very deep, followed by "deviceId" (the store's own member order).
TEST_F(DamagedSaveFiles, ADeeplyNestedSaveFileReadsAsTheDefaultRecord) {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    WriteFile("player_data.dat",
              Encipher("{\"data\":" + deep + ",\"deviceId\":\"" + std::string(kDeviceId) + "\"}"));

    PlayerDataHolder holder;
    holder.fileName = "player_data";
    Await(holder.LoadDataAsync());
    EXPECT_EQ(holder.Data().playerId.size(), 36u);
}

// The same through the engine's parser directly (the prefs file and ad settings use it too,
// and they are plain text).
TEST(JsonDepth, ParseJsonOfADeeplyNestedObjectMemberFailsCleanly) {
    const std::string text = "{\"a\":" + std::string(100000, '[') + std::string(100000, ']') + ",\"b\":1}";
    std::string error;
    EXPECT_FALSE(Eng::ParseJson(text, &error).has_value());
}

} // namespace
