#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Files.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <mutex>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace Eng;

namespace {

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }
std::string Text(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

std::vector<std::string> FolderEntries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A data directory of its own ("<tmp>/data", so a path escaping it would land in "<tmp>") and a
// dispatcher whose completions the test runs by hand, standing in for the main thread.
class PlatformFiles : public ::testing::Test {
protected:
    void SetUp() override {
        _root = TestSupport::MakeTempFolder("eng-files-");
        _data = _root / "data";
        Files::SetPersistentDataPath(_data);
        ASSERT_EQ(Files::PersistentDataPath(), _data);
        ASSERT_TRUE(fs::is_directory(_data)) << "created on first use";
        Files::SetDispatcher([this](std::function<void()> fn) {
            std::lock_guard lock(_mutex);
            _posted.push_back(std::move(fn));
        });
    }
    void TearDown() override {
        Files::Flush();
        RunPosted();
        Files::SetDispatcher(nullptr);
        Files::SetPersistentDataPath({});
        fs::remove_all(_root);
    }
    // Finishes every request and runs the completions in the order they were posted.
    void Pump() {
        Files::Flush();
        RunPosted();
    }
    void RunPosted() {
        std::vector<std::function<void()>> posted;
        {
            std::lock_guard lock(_mutex);
            posted.swap(_posted);
        }
        for (auto& fn : posted) fn();
    }

    fs::path _root;
    fs::path _data;
    std::mutex _mutex;
    std::vector<std::function<void()>> _posted;
};

TEST_F(PlatformFiles, OverlappingWritesOfOnePathRunInRequestOrderAndReadsSeeEarlierWrites) {
    constexpr int kWrites = 60;
    std::vector<std::string> events;
    for (int i = 0; i < kWrites; ++i) {
        // Later contents are shorter, so a write finishing late or a torn file would show.
        std::string content = std::string(static_cast<size_t>(kWrites - i) * 1000, 'x') + std::to_string(i);
        Files::WriteAllBytesAsync("slot.dat", Bytes(content), [&events, i](FileWriteResult r) {
            events.push_back("w" + std::to_string(i) + (r.ok ? "" : " failed: " + r.error));
        });
        if (i % 10 == 9) {
            Files::ReadAllBytesAsync("slot.dat", [&events, content](FileReadResult r) {
                events.push_back(r.ok && Text(r.bytes) == content ? "read ok" : "read stale");
            });
        }
    }
    // A blocking read waits for the queued writes too.
    FileReadResult direct = Files::ReadAllBytes("slot.dat");
    ASSERT_TRUE(direct.ok) << direct.error;
    EXPECT_EQ(Text(direct.bytes), std::string(1000, 'x') + std::to_string(kWrites - 1));
    EXPECT_TRUE(events.empty()) << "completions run only when the dispatcher runs them";

    Pump();
    std::vector<std::string> expected;
    for (int i = 0; i < kWrites; ++i) {
        expected.push_back("w" + std::to_string(i));
        if (i % 10 == 9) expected.push_back("read ok");
    }
    EXPECT_EQ(events, expected);
    EXPECT_EQ(FolderEntries(_data), std::vector<std::string>{"slot.dat"}) << "no temporary file is left";
}

TEST_F(PlatformFiles, SynchronousWriteKeepsItsPlaceBehindQueuedWrites) {
    for (int i = 0; i < 20; ++i) Files::WriteAllBytesAsync("order.dat", Bytes("async " + std::to_string(i)), nullptr);
    ASSERT_TRUE(Files::WriteAllBytes("order.dat", Bytes("sync")).ok);
    Pump();
    EXPECT_EQ(Text(Files::ReadAllBytes("order.dat").bytes), "sync");
}

TEST_F(PlatformFiles, PathsOutsideTheDataDirectoryAreRefusedWithoutTouchingFiles) {
    const std::vector<std::string> refused = {"../escaped.dat", "sub/../../escaped.dat", "a/../b.dat", "..",
                                              (_root / "escaped.dat").string(), "", ".", "sub/"};
    for (const auto& path : refused) {
        SCOPED_TRACE(path);
        FileWriteResult sync = Files::WriteAllBytes(path, Bytes("x"));
        EXPECT_FALSE(sync.ok);
        EXPECT_FALSE(sync.error.empty());
        FileReadResult read = Files::ReadAllBytes(path);
        EXPECT_FALSE(read.ok);
        EXPECT_FALSE(read.error.empty());

        std::optional<FileWriteResult> async;
        Files::WriteAllBytesAsync(path, Bytes("x"), [&](FileWriteResult r) { async = r; });
        Pump();
        ASSERT_TRUE(async.has_value());
        EXPECT_FALSE(async->ok);
        EXPECT_FALSE(async->error.empty());
    }
    EXPECT_EQ(FolderEntries(_root), std::vector<std::string>{"data"});
    EXPECT_TRUE(FolderEntries(_data).empty());

    // The explicit absolute form reaches outside on purpose; a relative one in it is refused.
    EXPECT_TRUE(Files::WriteAllBytes(AbsolutePath(_root / "outside.txt"), Bytes("ok")).ok);
    EXPECT_EQ(Text(Files::ReadAllBytes(AbsolutePath(_root / "outside.txt")).bytes), "ok");
    EXPECT_FALSE(Files::WriteAllBytes(AbsolutePath("relative.txt"), Bytes("no")).ok);
}

TEST_F(PlatformFiles, FailedWriteIsReportedAndKeepsTheOldContent) {
    ASSERT_TRUE(Files::WriteAllBytes("keep.dat", Bytes("old")).ok);
    fs::create_directory(_data / "keep.dat.tmp");  // the temporary file cannot be created
    std::optional<FileWriteResult> result;
    Files::WriteAllBytesAsync("keep.dat", Bytes("new"), [&](FileWriteResult r) { result = r; });
    Pump();
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->ok);
    EXPECT_FALSE(result->error.empty());
    EXPECT_EQ(Text(Files::ReadAllBytes("keep.dat").bytes), "old");

    FileReadResult missing = Files::ReadAllBytes("never-written.dat");
    EXPECT_FALSE(missing.ok);
    EXPECT_TRUE(missing.missing);

    // Sub-folders are created on demand.
    EXPECT_TRUE(Files::WriteAllBytes("logs/day/one.txt", Bytes("1")).ok);
    EXPECT_EQ(Text(Files::ReadAllBytes("logs/day/one.txt").bytes), "1");
}

TEST_F(PlatformFiles, AppendingTextFileAppendsAcrossReopen) {
    AppendingTextFile log;
    ASSERT_TRUE(log.Open("log_20250101_120000.txt")) << log.LastError();
    EXPECT_TRUE(log.Append("first\n"));
    EXPECT_TRUE(log.Append("dé\n"));
    EXPECT_TRUE(log.Flush());
    EXPECT_EQ(Text(Files::ReadAllBytes("log_20250101_120000.txt").bytes), "first\ndé\n");
    log.Close();
    EXPECT_FALSE(log.Append("closed"));

    ASSERT_TRUE(log.Open("log_20250101_120000.txt"));
    log.Append("again\n");
    log.Close();
    EXPECT_EQ(Text(Files::ReadAllBytes("log_20250101_120000.txt").bytes), "first\ndé\nagain\n");
    EXPECT_FALSE(log.Open("../log.txt"));
}

TEST_F(PlatformFiles, DeviceIdIsStableAcrossRunsWithAndWithoutAMachineId) {
    const fs::path machineId = _root / "machine-id";
    const fs::path fallback = _root / "config" / "device-id";
    Files::WriteAllBytes(AbsolutePath(machineId), Bytes("0123456789abcdef0123456789abcdef\n"));

    DeviceInfo::SetIdSources({{_root / "absent", machineId}, fallback});
    const std::string derived = DeviceInfo::DeviceUniqueIdentifier();
    EXPECT_EQ(derived.size(), 64u);
    EXPECT_EQ(derived.find("0123456789abcdef"), std::string::npos) << "the raw machine id is not exposed";
    DeviceInfo::SetIdSources({{machineId}, fallback});  // "next run"
    EXPECT_EQ(DeviceInfo::DeviceUniqueIdentifier(), derived);
    EXPECT_FALSE(fs::exists(fallback));

    // No machine id: a generated id, kept outside the data directory and read back next run.
    DeviceInfo::SetIdSources({{_root / "absent"}, fallback});
    const std::string generated = DeviceInfo::DeviceUniqueIdentifier();
    EXPECT_EQ(generated.size(), 36u);
    EXPECT_TRUE(fs::exists(fallback));
    DeviceInfo::SetIdSources({{_root / "absent"}, fallback});
    EXPECT_EQ(DeviceInfo::DeviceUniqueIdentifier(), generated);
    EXPECT_TRUE(FolderEntries(_data).empty());

    DeviceInfo::SetDeviceIdOverride("test-device");
    EXPECT_EQ(DeviceInfo::DeviceUniqueIdentifier(), "test-device");
    DeviceInfo::SetDeviceIdOverride(std::nullopt);
    EXPECT_EQ(DeviceInfo::DeviceUniqueIdentifier(), generated);
    DeviceInfo::SetIdSources(DeviceInfo::DefaultIdSources());

    const float battery = DeviceInfo::BatteryLevel();
    EXPECT_TRUE(battery == -1.0f || (battery >= 0.0f && battery <= 1.0f)) << battery;
}

} // namespace
