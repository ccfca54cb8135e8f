/*
 * Reads and writes whole files in strict request order on one worker thread, and separately offers
 * a mutex-guarded file for appending text. Asynchronous calls resolve their path, queue a job and
 * have the result handed to a dispatcher, which by default posts to the main thread. Synchronous
 * calls do the work on the caller's thread but first park the worker at a barrier, so they keep
 * their place among the queued requests. Writes go through a temporary file and a rename, and the
 * first use of a data directory queues a sweep of leftover temporaries. Appending bypasses the
 * queue altogether.
 */
#include "engine/platform/Files.h"

#include "engine/log/Log.h"

#include "engine/tasks/MainThread.h"
#include "engine/platform/AppInfo.h"

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <fcntl.h>
#include <memory>
#include <set>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace Eng {

namespace {

std::string ErrnoText(int error) { return std::error_code(error, std::generic_category()).message(); }

// --- Plain file operations (run on the worker, or on the caller for the synchronous calls) ---

FileReadResult DoRead(const fs::path& full) {
    FileReadResult result;
    // A FIFO or device in place of the file is refused before it is opened (opening a FIFO
    // waits for a writer); non-blocking, so one swapped in meanwhile cannot hold the open either.
    struct stat info {};
    if (::stat(full.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        result.error = "not a regular file: " + full.string();
        return result;
    }
    int fd = ::open(full.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        int error = errno;
        // Only a nonexistent path counts as missing; a permission error, for example, leaves the
        // flag unset so callers can tell the two apart.
        result.missing = error == ENOENT;
        result.error = "could not open " + full.string() + ": " + ErrnoText(error);
        return result;
    }
    // Checked again on the open descriptor, because the path may have come to name something else
    // since the first check. It also refreshes the size used below.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        result.error = "not a regular file: " + full.string();
        ::close(fd);
        return result;
    }
    std::vector<uint8_t> bytes;
    try {
        // The size is only a hint to avoid regrowing. The loop reads until read() returns 0, so a
        // file that grows or shrinks meanwhile is still taken to its actual end.
        bytes.reserve(static_cast<size_t>(info.st_size));
        uint8_t buffer[64 * 1024];
        for (;;) {
            ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0) {
                if (errno == EINTR) continue;
                result.error = "could not read " + full.string() + ": " + ErrnoText(errno);
                ::close(fd);
                return result;
            }
            if (n == 0) break;
            bytes.insert(bytes.end(), buffer, buffer + n);
        }
    } catch (const std::exception&) {  // bad_alloc / length_error: larger than memory
        result.error = "file too large to read: " + full.string();
        ::close(fd);
        return result;
    }
    ::close(fd);
    result.ok = true;
    result.bytes = std::move(bytes);
    return result;
}

bool WriteFully(int fd, std::span<const uint8_t> bytes) {
    size_t done = 0;
    // write() may take only part of the data: if 60 of 100 bytes go out, the next round starts at
    // offset 60 with 40 left. An interrupted call is simply repeated.
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

int DefaultFolderSync(int fd) { return ::fsync(fd); }
// Atomic because it can be replaced on one thread while the worker is calling it.
std::atomic<int (*)(int)> g_folderSync{&DefaultFolderSync};

// Flushes the folder so a rename in it survives a power cut. A file system that cannot flush a
// folder (EINVAL) is not a failure.
bool SyncFolder(const fs::path& folder, std::string& error) {
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) {
        error = "could not open folder " + folder.string() + ": " + ErrnoText(errno);
        return false;
    }
    int synced = g_folderSync.load()(dir);
    // Saved before close(), which may overwrite errno.
    int syncError = errno;
    ::close(dir);
    if (synced != 0 && syncError != EINVAL) {
        error = "could not flush folder " + folder.string() + ": " + ErrnoText(syncError);
        return false;
    }
    return true;
}

// Writes "<name>.tmp" next to the target, flushes it to disk and renames it over the target,
// then flushes the folder so the rename itself survives a power cut.
FileWriteResult DoWrite(const fs::path& full, std::span<const uint8_t> bytes) {
    FileWriteResult result;
    if (!full.has_filename()) {
        result.error = "not a file path: " + full.string();
        return result;
    }
    // Something other than a file (a FIFO, a device, a folder) in the target's place is left
    // alone.
    struct stat info {};
    if (::stat(full.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        result.error = "not a regular file: " + full.string();
        return result;
    }
    const fs::path folder = full.parent_path();
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        result.error = "could not create folder " + folder.string() + ": " + ec.message();
        return result;
    }
    // For "save.dat" this is "save.dat.tmp" in the same folder, since rename() cannot cross file
    // systems. The name is fixed per target, so two writes to one target must not overlap; the
    // request order sees to that.
    const fs::path temp = folder / (full.filename().string() + ".tmp");
    // O_TRUNC reuses a temporary left by an earlier crash, and O_NOFOLLOW makes the open fail if a
    // symbolic link has that name.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW, 0666);
    if (fd < 0) {
        result.error = "could not create " + temp.string() + ": " + ErrnoText(errno);
        return result;
    }
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        result.error = "not a regular file: " + temp.string();
        ::close(fd);
        return result;
    }
    // Shared exit for failures before the rename has happened: it drops the temporary and leaves
    // the target's old content untouched.
    auto fail = [&](const char* what, int error) {
        result.error = std::string(what) + " " + full.string() + ": " + ErrnoText(error);
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        return result;
    };
    if (!WriteFully(fd, bytes)) return fail("could not write", errno);
    // The data must be on disk before the rename. Otherwise a power cut could keep the new name
    // but lose the content, with the old file already gone.
    if (::fsync(fd) != 0) return fail("could not flush", errno);
    int closed = ::close(fd);
    // Marks the descriptor as given up, so that fail() does not close it a second time, when the
    // number might already belong to another file.
    fd = -1;
    if (closed != 0) return fail("could not close", errno);
    // Replaces the target in one step: someone opening it gets either the whole old content or the
    // whole new one.
    if (::rename(temp.c_str(), full.c_str()) != 0) return fail("could not replace", errno);
    // The file has its new content, but a rename that is not on disk may be lost.
    if (!SyncFolder(folder, result.error)) return result;
    result.ok = true;
    return result;
}

// Removes the "<name>.tmp" files a write cut short by a crash left in the data directory.
void RemoveStaleTemporaries(const fs::path& folder) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& path = it->path();
        // is_regular_file follows links, hence the separate symlink test. Any other regular file
        // ending in ".tmp" counts as a leftover, so that extension is not for data files. Only the
        // folder's own entries are visited, not its subfolders.
        if (path.extension() != ".tmp" || !it->is_regular_file(ec) || it->is_symlink(ec)) continue;
        std::error_code removeError;
        if (fs::remove(path, removeError))
            Log::Info("Files: removed " + path.string() + ", left by an interrupted save");
        else if (removeError)
            Log::Warning("Files: could not remove " + path.string() + ": " + removeError.message());
    }
}

// --- The worker ---

// Lets a synchronous call run at its place in the request order: the worker stops at the
// barrier until the caller has done its work.
struct Barrier {
    // Guards the two flags: the worker sets reached when it arrives, the caller sets released when
    // its work is over. Both sides wait on the same condition variable.
    std::mutex mutex;
    std::condition_variable cv;
    bool reached = false;
    bool released = false;
};

struct State {
    std::mutex mutex;
    std::condition_variable wake;      // worker: work arrived or stop
    std::condition_variable finished;  // Flush: a request finished
    std::deque<std::function<void()>> queue;
    // Running totals that only grow. Jobs finish in queue order, so completed >= n means the first
    // n requests are done, which is what Flush relies on.
    uint64_t requested = 0;
    uint64_t completed = 0;
    bool stop = false;
    // Atomic because Deliver reads it without taking the mutex.
    std::atomic<bool> shuttingDown{false};
    std::thread worker;
    std::thread::id workerId;

    Files::Dispatcher dispatcher;  // empty: MainThread::Post
    fs::path dataPath;             // empty: the default
    bool dataPathCreated = false;
    std::set<fs::path> sweptPaths; // data directories cleared of stale temporaries this run

    ~State() {
        {
            std::lock_guard lock(mutex);
            stop = true;
        }
        // Pending writes still finish; their completions are dropped, the main loop is gone.
        shuttingDown = true;
        // The worker leaves its loop only once the queue is empty, so the join waits for every job
        // still pending.
        wake.notify_all();
        if (worker.joinable()) worker.join();
    }

    void Run() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [&] { return stop || !queue.empty(); });
            // Reaching this with an empty queue means stop was set; with jobs left, the loop
            // carries on even after stop.
            if (queue.empty()) return;
            auto job = std::move(queue.front());
            queue.pop_front();
            // The lock is released while the job runs, so other threads can queue requests during
            // slow disk work.
            lock.unlock();
            try {
                job();
            } catch (...) {
                // A failing request (or dispatcher) must not take the file worker down.
                Log::Exception(std::current_exception(), "File worker");
            }
            // Destroys the job and what it captured outside the lock, and before it is counted as
            // completed. Captured callbacks may run arbitrary destructors, which could otherwise
            // need this same mutex.
            job = nullptr;
            lock.lock();
            // Counted even if the job threw; otherwise Flush would wait forever.
            ++completed;
            finished.notify_all();
        }
    }

    void Enqueue(std::function<void()> job) {
        {
            std::lock_guard lock(mutex);
            queue.push_back(std::move(job));
            ++requested;
            // The thread starts with the first request. Its loop begins by taking the mutex held
            // here, so no job can run before workerId is set.
            if (!worker.joinable()) {
                worker = std::thread([this] { Run(); });
                workerId = worker.get_id();
            }
        }
        wake.notify_one();
    }

    bool OnWorker() {
        std::lock_guard lock(mutex);
        return worker.joinable() && std::this_thread::get_id() == workerId;
    }

    Files::Dispatcher CurrentDispatcher() {
        // Returns a copy, taken when a request is made. A later SetDispatcher therefore affects
        // only later requests.
        std::lock_guard lock(mutex);
        if (dispatcher) return dispatcher;
        return [](std::function<void()> fn) { MainThread::Post(std::move(fn)); };
    }

    // Runs `work` on the calling thread once every request made before has finished, keeping
    // the worker parked until it is done.
    template<class Work>
    auto RunInOrder(Work&& work) {
        // On the worker itself, for example when a dispatcher runs completions directly, waiting
        // for the barrier would block the very thread that has to reach it. The work runs at once
        // instead, inside the current job.
        if (OnWorker()) return work();
        // Shared with the queued job, because the worker still has to wake and unlock the
        // barrier's mutex after the caller may have returned.
        auto barrier = std::make_shared<Barrier>();
        Enqueue([barrier] {
            std::unique_lock lock(barrier->mutex);
            barrier->reached = true;
            barrier->cv.notify_all();
            barrier->cv.wait(lock, [&] { return barrier->released; });
        });
        std::unique_lock lock(barrier->mutex);
        barrier->cv.wait(lock, [&] { return barrier->reached; });
        lock.unlock();
        // Releasing in a destructor frees the worker even if the work throws. It runs after the
        // return value has been built, so the next queued job starts only when the work is
        // complete.
        struct Release {
            Barrier& b;
            ~Release() {
                std::lock_guard guard(b.mutex);
                b.released = true;
                b.cv.notify_all();
            }
        } release{*barrier};
        return work();
    }
};

State& S() {
    static State state;
    return state;
}

template<class Result>
void Deliver(const Files::Dispatcher& dispatcher, std::function<void(Result)>& done, Result result) {
    // done is taken by reference and moved from, so a completion can be delivered only once. A
    // request made without a callback ends here.
    if (!done || S().shuttingDown) return;
    dispatcher([done = std::move(done), result = std::move(result)]() mutable { done(std::move(result)); });
}

// An empty path marks a request refused during resolving. It is queued all the same, so its error
// arrives through the dispatcher and in order with the other results.
void ReadAsync(fs::path full, std::string error, std::function<void(FileReadResult)> done) {
    auto dispatcher = S().CurrentDispatcher();
    S().Enqueue([full = std::move(full), error = std::move(error), done = std::move(done),
                 dispatcher = std::move(dispatcher)]() mutable {
        FileReadResult result;
        if (full.empty())
            result.error = std::move(error);
        else
            result = DoRead(full);
        Deliver(dispatcher, done, std::move(result));
    });
}

// The job owns the bytes, so the caller need not keep a buffer alive until the write happens.
void WriteAsync(fs::path full, std::string error, std::vector<uint8_t> bytes,
                std::function<void(FileWriteResult)> done) {
    auto dispatcher = S().CurrentDispatcher();
    S().Enqueue([full = std::move(full), error = std::move(error), bytes = std::move(bytes),
                 done = std::move(done), dispatcher = std::move(dispatcher)]() mutable {
        FileWriteResult result;
        if (full.empty())
            result.error = std::move(error);
        else
            result = DoWrite(full, bytes);
        Deliver(dispatcher, done, std::move(result));
    });
}

fs::path ResolveAbsolute(const AbsolutePath& path, std::string* error) {
    if (path.path.empty() || !path.path.is_absolute()) {
        if (error) *error = "not an absolute path: \"" + path.path.string() + "\"";
        return {};
    }
    // Normalises the text only, without looking at the disk: "/a/b/../c.txt" becomes "/a/c.txt".
    return path.path.lexically_normal();
}

} // namespace

void Files::SetPersistentDataPath(fs::path path) {
    // A relative path is fixed against the current directory now, so later directory changes do
    // not move the data. An empty path is kept and means the default, filled in at the next use.
    if (!path.empty()) {
        std::error_code ec;
        auto absolute = fs::absolute(path, ec);
        path = (ec ? path : absolute).lexically_normal();
    }
    std::lock_guard lock(S().mutex);
    S().dataPath = std::move(path);
    // Makes the next use create the new folder. The record of swept folders stays, so returning to
    // an earlier one does not sweep it again.
    S().dataPathCreated = false;
}

fs::path Files::PersistentDataPath() {
    State& s = S();
    fs::path path;
    bool sweep = false;
    {
        std::lock_guard lock(s.mutex);
        if (s.dataPath.empty()) s.dataPath = AppInfo::DefaultDataDirectory();
        // A failed creation is tried again on the next call, since the flag is set only on
        // success.
        if (!s.dataPathCreated) {
            std::error_code ec;
            fs::create_directories(s.dataPath, ec);
            s.dataPathCreated = !ec;  // a failure shows up in the results of the calls using it
        }
        path = s.dataPath;
        // insert().second is true only the first time a path is added, giving one sweep per folder
        // and run. The sweep is queued after this block because Enqueue takes the same mutex.
        sweep = s.dataPathCreated && s.sweptPaths.insert(path).second;
    }
    // The first use of a data directory in a run clears what a crash left behind. It queues
    // like a request, so it runs after the writes made before it and before those that follow.
    if (sweep) s.Enqueue([path] { RemoveStaleTemporaries(path); });
    return path;
}

// Null restores the real fsync.
void Files::SetFolderSyncForTesting(int (*sync)(int fd)) { g_folderSync = sync ? sync : &DefaultFolderSync; }

void Files::SetDispatcher(Dispatcher dispatcher) {
    std::lock_guard lock(S().mutex);
    S().dispatcher = std::move(dispatcher);
}

fs::path Files::Resolve(const fs::path& relative, std::string* error) {
    auto refuse = [&](const char* why) {
        if (error) *error = std::string(why) + ": \"" + relative.string() + "\"";
        return fs::path();
    };
    if (relative.empty()) return refuse("empty file path");
    if (relative.has_root_path()) return refuse("absolute path where a data file name is expected");
    // Refuses ".." anywhere, even in "a/../b.txt", which would end up inside the directory again.
    for (const auto& part : relative)
        if (part == "..") return refuse("path leaves the data directory");
    fs::path normal = relative.lexically_normal();
    // Catches what normalising leaves without a file: "a/" has no file name, and "." would
    // otherwise count as one. A path such as "./a//b.txt" passes as "a/b.txt".
    if (!normal.has_filename() || normal == ".") return refuse("not a file name");
    // Success has side effects: it may create the data directory and queue the sweep, which then
    // precedes the request being resolved.
    return PersistentDataPath() / normal;
}

void Files::ReadAllBytesAsync(const fs::path& relative, std::function<void(FileReadResult)> done) {
    std::string error;
    fs::path full = Resolve(relative, &error);
    ReadAsync(std::move(full), std::move(error), std::move(done));
}

void Files::ReadAllBytesAsync(const AbsolutePath& path, std::function<void(FileReadResult)> done) {
    std::string error;
    fs::path full = ResolveAbsolute(path, &error);
    ReadAsync(std::move(full), std::move(error), std::move(done));
}

void Files::WriteAllBytesAsync(const fs::path& relative, std::vector<uint8_t> bytes,
                               std::function<void(FileWriteResult)> done) {
    std::string error;
    fs::path full = Resolve(relative, &error);
    WriteAsync(std::move(full), std::move(error), std::move(bytes), std::move(done));
}

void Files::WriteAllBytesAsync(const AbsolutePath& path, std::vector<uint8_t> bytes,
                               std::function<void(FileWriteResult)> done) {
    std::string error;
    fs::path full = ResolveAbsolute(path, &error);
    WriteAsync(std::move(full), std::move(error), std::move(bytes), std::move(done));
}

FileReadResult Files::ReadAllBytes(const fs::path& relative) {
    FileReadResult result;
    fs::path full = Resolve(relative, &result.error);
    // A refused path returns its error straight away, without waiting for earlier requests.
    if (full.empty()) return result;
    return S().RunInOrder([&] { return DoRead(full); });
}

FileReadResult Files::ReadAllBytes(const AbsolutePath& path) {
    FileReadResult result;
    fs::path full = ResolveAbsolute(path, &result.error);
    if (full.empty()) return result;
    return S().RunInOrder([&] { return DoRead(full); });
}

FileWriteResult Files::WriteAllBytes(const fs::path& relative, std::span<const uint8_t> bytes) {
    FileWriteResult result;
    fs::path full = Resolve(relative, &result.error);
    if (full.empty()) return result;
    // The bytes are not copied; the caller's buffer only has to last until this call returns.
    return S().RunInOrder([&] { return DoWrite(full, bytes); });
}

FileWriteResult Files::WriteAllBytes(const AbsolutePath& path, std::span<const uint8_t> bytes) {
    FileWriteResult result;
    fs::path full = ResolveAbsolute(path, &result.error);
    if (full.empty()) return result;
    return S().RunInOrder([&] { return DoWrite(full, bytes); });
}

void Files::Flush() {
    State& s = S();
    // The job calling this is not counted until it returns, so waiting here would never end.
    if (s.OnWorker()) return;
    std::unique_lock lock(s.mutex);
    // Fixes the goal at the call: with 5 requested and 3 completed it waits for two more, and a
    // sixth request made meanwhile does not prolong the wait. Completions have by then been handed
    // to the dispatcher, but need not have run.
    const uint64_t target = s.requested;
    s.finished.wait(lock, [&] { return s.completed >= target; });
}

// --- AppendingTextFile ---

AppendingTextFile::~AppendingTextFile() { Close(); }

bool AppendingTextFile::Open(const fs::path& relative) {
    std::string error;
    fs::path full = Files::Resolve(relative, &error);
    if (full.empty()) {
        // A refused path also closes the file that was open before, just as a failed open does.
        Close();
        std::lock_guard lock(_mutex);
        _lastError = error;
        return false;
    }
    return OpenFull(full);
}

bool AppendingTextFile::Open(const AbsolutePath& path) {
    std::string error;
    fs::path full = ResolveAbsolute(path, &error);
    if (full.empty()) {
        Close();
        std::lock_guard lock(_mutex);
        _lastError = error;
        return false;
    }
    return OpenFull(full);
}

bool AppendingTextFile::OpenFull(const fs::path& full) {
    // Close takes the mutex itself, so it has to come before the lock below.
    Close();
    std::lock_guard lock(_mutex);
    std::error_code ec;
    fs::create_directories(full.parent_path(), ec);
    // "a" puts each write at the end of the file, and "e" keeps the descriptor from being
    // inherited by programs started later.
    _file = std::fopen(full.c_str(), "abe");
    if (_file == nullptr) {
        _lastError = "could not open " + full.string() + ": " + ErrnoText(errno);
        return false;
    }
    _path = full;
    _lastError.clear();
    return true;
}

bool AppendingTextFile::IsOpen() const {
    std::lock_guard lock(_mutex);
    return _file != nullptr;
}

bool AppendingTextFile::Append(std::string_view text) {
    std::lock_guard lock(_mutex);
    if (_file == nullptr) {
        _lastError = "file not open";
        return false;
    }
    // Success means the stream took the text, which may still sit in its buffer; a disk error can
    // surface as late as Flush. Empty text succeeds without a write.
    if (!text.empty() && std::fwrite(text.data(), 1, text.size(), _file) != text.size()) {
        _lastError = "could not write " + _path.string() + ": " + ErrnoText(errno);
        return false;
    }
    return true;
}

bool AppendingTextFile::Flush() {
    std::lock_guard lock(_mutex);
    if (_file == nullptr) return false;
    // Hands the buffered text to the system but does not force it to disk, unlike the fsync in
    // DoWrite.
    if (std::fflush(_file) != 0) {
        _lastError = "could not flush " + _path.string() + ": " + ErrnoText(errno);
        return false;
    }
    return true;
}

void AppendingTextFile::Close() {
    std::lock_guard lock(_mutex);
    if (_file != nullptr) std::fclose(_file);
    // Makes a repeated Close harmless. The path and last error are kept and stay readable after
    // closing.
    _file = nullptr;
}

fs::path AppendingTextFile::Path() const {
    std::lock_guard lock(_mutex);
    return _path;
}

std::string AppendingTextFile::LastError() const {
    std::lock_guard lock(_mutex);
    return _lastError;
}

} // namespace Eng
