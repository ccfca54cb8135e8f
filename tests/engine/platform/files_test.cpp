/*
 * Exercises file access, the text log and the device id against real folders below a temporary
 * root. The fixture points the process-wide data directory at a fresh folder and installs a
 * dispatcher that just collects completions; a test then calls Pump, which waits for the queued
 * file work and runs the collected completions on its own thread. This makes it possible to check
 * both the order of the requests and the moment at which results are delivered. Further tests put
 * obstacles in the way, such as pipes, folders and a failing flush, and check that a write reports
 * failure. TearDown undoes the global settings before it removes the root.
 */
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Files.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <optional>
#include <mutex>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace Eng;

namespace {

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }
std::string Text(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// Sorted, because the order in which a directory is listed is not defined. Temporary files are
// listed too, which is how the tests notice leftovers.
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
    // The data path is set and used before the dispatcher goes in. The assert on
    // PersistentDataPath counts as the first use, after which the folder must exist.
    void SetUp() override {
        _root = TestSupport::MakeTempFolder("eng-files-");
        _data = _root / "data";
        Files::SetPersistentDataPath(_data);
        ASSERT_EQ(Files::PersistentDataPath(), _data);
        ASSERT_TRUE(fs::is_directory(_data)) << "created on first use";
        // Completions may be posted from another thread than the test's, hence the lock. The
        // function captures this fixture, so it has to be removed before the fixture is destroyed.
        Files::SetDispatcher([this](std::function<void()> fn) {
            std::lock_guard lock(_mutex);
            _posted.push_back(std::move(fn));
        });
    }
    // The order matters: pending writes finish first and their completions run, then the
    // dispatcher and the path are reset, and the folder goes last, when no queued write can still
    // touch it.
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
        // Takes the whole list under the lock and runs it without the lock, so a completion may
        // start new requests without a deadlock. What is posted meanwhile waits for the next call.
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
    // Completions not yet run, in the order they were posted; guarded by _mutex.
    std::vector<std::function<void()>> _posted;
};

TEST_F(PlatformFiles, OverlappingWritesOfOnePathRunInRequestOrderAndReadsSeeEarlierWrites) {
    // Contents shrink from 60000 filler characters to 1000, each followed by the number of its
    // write, so the final content identifies the last write.
    constexpr int kWrites = 60;
    std::vector<std::string> events;
    for (int i = 0; i < kWrites; ++i) {
        // Later contents are shorter, so a write finishing late or a torn file would show.
        std::string content = std::string(static_cast<size_t>(kWrites - i) * 1000, 'x') + std::to_string(i);
        // The completion keeps a reference to events, so the requests must be pumped before this
        // test returns.
        Files::WriteAllBytesAsync("slot.dat", Bytes(content), [&events, i](FileWriteResult r) {
            events.push_back("w" + std::to_string(i) + (r.ok ? "" : " failed: " + r.error));
        });
        // A read follows writes 9, 19 and so on up to 59. It must see the write just before it,
        // neither an older one nor one queued later.
        if (i % 10 == 9) {
            Files::ReadAllBytesAsync("slot.dat", [&events, content](FileReadResult r) {
                events.push_back(r.ok && Text(r.bytes) == content ? "read ok" : "read stale");
            });
        }
    }
    // A blocking read waits for the queued writes too.
    FileReadResult direct = Files::ReadAllBytes("slot.dat");
    ASSERT_TRUE(direct.ok) << direct.error;
    // The last write has i = 59: (60 - 59) * 1000 filler characters and then "59".
    EXPECT_EQ(Text(direct.bytes), std::string(1000, 'x') + std::to_string(kWrites - 1));
    EXPECT_TRUE(events.empty()) << "completions run only when the dispatcher runs them";

    Pump();
    std::vector<std::string> expected;
    for (int i = 0; i < kWrites; ++i) {
        expected.push_back("w" + std::to_string(i));
        // Completions arrive in the order of the requests, reads included, so each read stands
        // right behind the write it followed.
        if (i % 10 == 9) expected.push_back("read ok");
    }
    EXPECT_EQ(events, expected);
    EXPECT_EQ(FolderEntries(_data), std::vector<std::string>{"slot.dat"}) << "no temporary file is left";
}

TEST_F(PlatformFiles, SynchronousWriteKeepsItsPlaceBehindQueuedWrites) {
    // A request may leave out its completion by passing null.
    for (int i = 0; i < 20; ++i) Files::WriteAllBytesAsync("order.dat", Bytes("async " + std::to_string(i)), nullptr);
    // The blocking write has to wait for the 20 queued ones; if it overtook them, an older "async"
    // text would be left in the file.
    ASSERT_TRUE(Files::WriteAllBytes("order.dat", Bytes("sync")).ok);
    Pump();
    EXPECT_EQ(Text(Files::ReadAllBytes("order.dat").bytes), "sync");
}

TEST_F(PlatformFiles, PathsOutsideTheDataDirectoryAreRefusedWithoutTouchingFiles) {
    // The rule looks at the text of the path: a/../b.dat would stay inside and is refused for its
    // dots all the same. A full path given as a plain string is refused even though the test could
    // write there, and the last three rows name no file.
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

        // A refused request still answers through its completion, so a caller waiting for the
        // result is not left hanging.
        std::optional<FileWriteResult> async;
        Files::WriteAllBytesAsync(path, Bytes("x"), [&](FileWriteResult r) { async = r; });
        Pump();
        ASSERT_TRUE(async.has_value());
        EXPECT_FALSE(async->ok);
        EXPECT_FALSE(async->error.empty());
    }
    // Nothing may have appeared next to the data folder or, checked on the next line, inside it;
    // that includes the folder "sub" from the refused paths.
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
    // The new bytes go to the .tmp name first and take the real name at the end, so a failure
    // before that leaves the old file untouched.
    EXPECT_EQ(Text(Files::ReadAllBytes("keep.dat").bytes), "old");

    FileReadResult missing = Files::ReadAllBytes("never-written.dat");
    EXPECT_FALSE(missing.ok);
    // Tells a file that does not exist from one that exists and cannot be read; the special files
    // below must leave this flag false.
    EXPECT_TRUE(missing.missing);

    // Sub-folders are created on demand.
    EXPECT_TRUE(Files::WriteAllBytes("logs/day/one.txt", Bytes("1")).ok);
    EXPECT_EQ(Text(Files::ReadAllBytes("logs/day/one.txt").bytes), "1");
}

// Runs `call` on a thread of its own and fails when it has not returned within a few seconds;
// a call stuck opening `fifo` is then let go by opening its other end.
template <class Call>
auto WithoutBlocking(const fs::path& fifo, Call call) {
    // Has to be a real thread. The future waits for that thread when it is destroyed, so a blocked
    // call must be released below or the whole test program would hang.
    auto done = std::async(std::launch::async, call);
    if (done.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        ADD_FAILURE() << "blocked on " << fifo;
        // Opening a pipe for both directions does not wait for a partner on Linux, and it supplies
        // whichever end the stuck call is waiting for.
        int other = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
        // Keeps the pipe open long enough for the stuck open to get through before the descriptor
        // is closed again.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        if (other >= 0) ::close(other);
    }
    return done.get();
}

TEST_F(PlatformFiles, SpecialFilesInPlaceOfDataFilesAreRefusedWithoutBlockingOrBeingReplaced) {
    // Opening a pipe for reading normally waits until a writer comes, so a careless read of this
    // name would not return.
    ASSERT_EQ(::mkfifo((_data / "save.dat").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((_data / "settings.json").c_str(), 0600), 0);
    // A read until the end of this file would not finish. The link also shows that the check
    // applies to what the link points to.
    fs::create_symlink("/dev/zero", _data / "endless.dat");

    for (const char* name : {"save.dat", "endless.dat"}) {
        SCOPED_TRACE(name);
        FileReadResult read = WithoutBlocking(_data / name, [&] { return Files::ReadAllBytes(name); });
        EXPECT_FALSE(read.ok);
        EXPECT_FALSE(read.missing);
        EXPECT_NE(read.error.find("not a regular file"), std::string::npos) << read.error;
    }
    // The settings file is read by its full path.
    FileReadResult settings = WithoutBlocking(
        _data / "settings.json", [&] { return Files::ReadAllBytes(AbsolutePath(_data / "settings.json")); });
    EXPECT_FALSE(settings.ok);
    EXPECT_NE(settings.error.find("not a regular file"), std::string::npos) << settings.error;
    std::optional<FileReadResult> async;
    Files::ReadAllBytesAsync("save.dat", [&](FileReadResult r) { async = r; });
    WithoutBlocking(_data / "save.dat", [&] { Pump(); });
    ASSERT_TRUE(async.has_value());
    EXPECT_FALSE(async->ok);

    // A write neither replaces the special file nor blocks on one in its temporary's place.
    FileWriteResult over = WithoutBlocking(_data / "save.dat", [&] { return Files::WriteAllBytes("save.dat", Bytes("x")); });
    EXPECT_FALSE(over.ok);
    struct stat info {};
    ASSERT_EQ(::stat((_data / "save.dat").c_str(), &info), 0);
    // Renaming a temporary file over this name would have replaced the pipe with a regular file.
    EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "left as it was";
    // Here the pipe sits on the temporary name, where opening it for writing would wait for a
    // reader.
    ASSERT_EQ(::mkfifo((_data / "other.dat.tmp").c_str(), 0600), 0);
    FileWriteResult viaFifo =
        WithoutBlocking(_data / "other.dat.tmp", [&] { return Files::WriteAllBytes("other.dat", Bytes("x")); });
    EXPECT_FALSE(viaFifo.ok);
    EXPECT_FALSE(fs::exists(_data / "other.dat"));
}

// One row of the table below; the name becomes the last part of the test's name.
struct FolderSyncCase {
    const char* name;
    int error; // errno of the failing flush; 0: it succeeds
    bool ok;
};

class FolderSync : public PlatformFiles, public ::testing::WithParamInterface<FolderSyncCase> {
protected:
    // Removes the replaced flush first, so that it does not stay behind for other tests.
    void TearDown() override {
        Files::SetFolderSyncForTesting(nullptr);
        PlatformFiles::TearDown();
    }
    // Static, because the replacement is a lambda without captures and so cannot reach a member of
    // the fixture.
    static inline int s_error = 0;
};

TEST_P(FolderSync, AFailedFlushOfTheFolderAfterTheRenameFailsTheWrite) {
    s_error = GetParam().error;
    // Behaves like the system call it stands in for: 0 on success, -1 with errno set on failure.
    Files::SetFolderSyncForTesting([](int) {
        if (s_error == 0) return 0;
        errno = s_error;
        return -1;
    });
    FileWriteResult sync = Files::WriteAllBytes("slot.dat", Bytes("one"));
    std::optional<FileWriteResult> async;
    Files::WriteAllBytesAsync("slot.dat", Bytes("two"), [&](FileWriteResult r) { async = r; });
    Pump();
    ASSERT_TRUE(async.has_value());
    // The blocking and the queued write must report the same outcome. The error text names the
    // folder flush exactly in the rows where the write is expected to fail.
    for (const FileWriteResult& r : {sync, *async}) {
        EXPECT_EQ(r.ok, GetParam().ok);
        EXPECT_EQ(r.error.find("could not flush folder") != std::string::npos, !GetParam().ok) << r.error;
    }
    // The flush comes after the rename, so even a write reported as failed has already put its
    // content in place. Failure here means that the content may not survive a crash, not that the
    // old file is still there.
    EXPECT_EQ(Text(Files::ReadAllBytes("slot.dat").bytes), "two") << "the rename itself went through";
}

INSTANTIATE_TEST_SUITE_P(Table, FolderSync,
                         ::testing::Values(FolderSyncCase{"Flushed", 0, true}, FolderSyncCase{"IoError", EIO, false},
                                           FolderSyncCase{"NoSpace", ENOSPC, false},
                                           // A file system that cannot flush a folder at all.
                                           FolderSyncCase{"NotSupported", EINVAL, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlatformFiles, TemporariesLeftByACrashAreRemovedWhenTheDataDirectoryIsFirstUsed) {
    const fs::path crashed = _root / "crashed";
    // A folder with the temporary ending; the cleanup must leave it alone, like the link made
    // below.
    fs::create_directories(crashed / "keep.tmp");
    // The order counts: writing player_data.dat goes through player_data.dat.tmp, so planting the
    // stale file first would let that write use it up.
    for (const char* name : {"player_data.dat", "player_data.dat.tmp", "settings.json.tmp", "notes.txt"})
        ASSERT_TRUE(Files::WriteAllBytes(AbsolutePath(crashed / name), Bytes(name)).ok);
    fs::create_symlink(crashed / "notes.txt", crashed / "link.tmp");

    // A new path counts as not yet used, so the read on the next line is what sets off the
    // cleanup.
    Files::SetPersistentDataPath(crashed);
    FileReadResult read = Files::ReadAllBytes("player_data.dat");
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(Text(read.bytes), "player_data.dat");
    EXPECT_EQ(FolderEntries(crashed), (std::vector<std::string>{"keep.tmp", "link.tmp", "notes.txt", "player_data.dat"}))
        << "only the stale temporary files went";

    // Only at the first use: a temporary made later in the run stays.
    ASSERT_TRUE(Files::WriteAllBytes(AbsolutePath(crashed / "late.tmp"), Bytes("x")).ok);
    EXPECT_TRUE(Files::WriteAllBytes("player_data.dat", Bytes("new")).ok);
    EXPECT_TRUE(fs::exists(crashed / "late.tmp"));
}

TEST_F(PlatformFiles, AppendingTextFileAppendsAcrossReopen) {
    AppendingTextFile log;
    ASSERT_TRUE(log.Open("log_20250101_120000.txt")) << log.LastError();
    EXPECT_TRUE(log.Append("first\n"));
    EXPECT_TRUE(log.Append("dé\n"));
    // After a flush the text is visible to a separate read while the log is still open.
    EXPECT_TRUE(log.Flush());
    EXPECT_EQ(Text(Files::ReadAllBytes("log_20250101_120000.txt").bytes), "first\ndé\n");
    log.Close();
    // Appending to a closed log reports false and does not reopen the file.
    EXPECT_FALSE(log.Append("closed"));

    ASSERT_TRUE(log.Open("log_20250101_120000.txt"));
    log.Append("again\n");
    log.Close();
    // The second Open added to the old text and did not cut it off.
    EXPECT_EQ(Text(Files::ReadAllBytes("log_20250101_120000.txt").bytes), "first\ndé\nagain\n");
    // The log follows the same path rule as the other file calls.
    EXPECT_FALSE(log.Open("../log.txt"));
}

TEST_F(PlatformFiles, DeviceIdIsStableAcrossRunsWithAndWithoutAMachineId) {
    const fs::path machineId = _root / "machine-id";
    const fs::path fallback = _root / "config" / "device-id";
    Files::WriteAllBytes(AbsolutePath(machineId), Bytes("0123456789abcdef0123456789abcdef\n"));

    // The listed files are tried in order and an absent one is skipped; the last path is where a
    // generated id would be stored.
    DeviceInfo::SetIdSources({{_root / "absent", machineId}, fallback});
    const std::string derived = DeviceInfo::DeviceUniqueIdentifier();
    EXPECT_EQ(derived.size(), 64u);
    EXPECT_EQ(derived.find("0123456789abcdef"), std::string::npos) << "the raw machine id is not exposed";
    // Setting the sources again stands for a restart. With the absent file left out, the id must
    // be the same, as it depends on the content found and not on the list.
    DeviceInfo::SetIdSources({{machineId}, fallback});  // "next run"
    EXPECT_EQ(DeviceInfo::DeviceUniqueIdentifier(), derived);
    // With a machine id at hand nothing is generated, so the fallback file is not written.
    EXPECT_FALSE(fs::exists(fallback));

    // No machine id: a generated id, kept outside the data directory and read back next run.
    DeviceInfo::SetIdSources({{_root / "absent"}, fallback});
    const std::string generated = DeviceInfo::DeviceUniqueIdentifier();
    EXPECT_EQ(generated.size(), 36u);
    EXPECT_TRUE(fs::exists(fallback));
    // Same sources once more: the id must now come from the stored file, since newly generated
    // ones would differ.
    DeviceInfo::SetIdSources({{_root / "absent"}, fallback});
    EXPECT_EQ(DeviceInfo::DeviceUniqueIdentifier(), generated);
    EXPECT_TRUE(FolderEntries(_data).empty());

    // An override wins over the sources; clearing it brings the earlier id back, so it was not
    // written over the stored one.
    DeviceInfo::SetDeviceIdOverride("test-device");
    EXPECT_EQ(DeviceInfo::DeviceUniqueIdentifier(), "test-device");
    DeviceInfo::SetDeviceIdOverride(std::nullopt);
    EXPECT_EQ(DeviceInfo::DeviceUniqueIdentifier(), generated);
    DeviceInfo::SetIdSources(DeviceInfo::DefaultIdSources());

    const float battery = DeviceInfo::BatteryLevel();
    // A machine may have no battery to report, so -1 is accepted beside the range from 0 to 1.
    EXPECT_TRUE(battery == -1.0f || (battery >= 0.0f && battery <= 1.0f)) << battery;
}

} // namespace
