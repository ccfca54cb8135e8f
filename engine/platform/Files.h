#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Eng {

struct FileReadResult {
    bool ok = false;
    bool missing = false;          // the file does not exist (ok is false then)
    std::vector<uint8_t> bytes;    // whole content when ok
    std::string error;             // why it failed, empty when ok
};

struct FileWriteResult {
    bool ok = false;
    std::string error;
};

// An absolute path outside the persistent data directory, passed on purpose. Only code that
// builds its own path (the device-id file, content data) uses it; never build one from outside
// input.
struct AbsolutePath {
    explicit AbsolutePath(std::filesystem::path p) : path(std::move(p)) {}
    std::filesystem::path path;
};

// Whole-file access.
//
// A plain path is relative to the persistent data directory; an absolute path, an empty one or
// one with a ".." part is refused with an error result and touches no file.
//
// The asynchronous calls run on one worker thread, in request order, and hand their result to the
// dispatcher (by default MainThread::Post, so callbacks run on the main thread). So writes of one
// path run one after another in request order, and a read runs after every write requested
// before it. The synchronous calls keep that order too: they wait for the requests made before
// them. Every write goes to "<name>.tmp" in the same folder, is flushed to disk and renamed over
// the target, and the folder is flushed after the rename (a failure there fails the write): a
// crash leaves either the old or the new content, never a torn file. The "*.tmp" files such a
// crash leaves in the data directory are removed when the directory is first used in a run.
//
// Only regular files are read and written: a FIFO, device or folder in a file's place is refused
// with an error result, without opening it (so nothing blocks on it) and without replacing it.
class Files {
public:
    using Dispatcher = std::function<void(std::function<void()>)>;

    // The persistent data directory (`--data-dir`); an empty path restores the default,
    // $XDG_DATA_HOME or ~/.local/share plus the game's folder. A relative path is made absolute.
    static void SetPersistentDataPath(std::filesystem::path path);
    // The directory in force; created on first use.
    static std::filesystem::path PersistentDataPath();

    // Where completions go. Applies to requests made afterwards. nullptr restores MainThread::Post.
    static void SetDispatcher(Dispatcher dispatcher);

    // Test hook: the call that flushes a folder after a rename (fsync); nullptr restores it.
    static void SetFolderSyncForTesting(int (*sync)(int fd));

    // Full path of `relative` inside the data directory, or an empty path with `error` set.
    static std::filesystem::path Resolve(const std::filesystem::path& relative, std::string* error = nullptr);

    static void ReadAllBytesAsync(const std::filesystem::path& relative, std::function<void(FileReadResult)> done);
    static void ReadAllBytesAsync(const AbsolutePath& path, std::function<void(FileReadResult)> done);
    // `done` may be empty (fire and forget). The bytes are taken at the call.
    static void WriteAllBytesAsync(const std::filesystem::path& relative, std::vector<uint8_t> bytes,
                                   std::function<void(FileWriteResult)> done);
    static void WriteAllBytesAsync(const AbsolutePath& path, std::vector<uint8_t> bytes,
                                   std::function<void(FileWriteResult)> done);

    static FileReadResult ReadAllBytes(const std::filesystem::path& relative);
    static FileReadResult ReadAllBytes(const AbsolutePath& path);
    static FileWriteResult WriteAllBytes(const std::filesystem::path& relative, std::span<const uint8_t> bytes);
    static FileWriteResult WriteAllBytes(const AbsolutePath& path, std::span<const uint8_t> bytes);

    // Blocks until every request made so far has finished and its completion has been handed to
    // the dispatcher (the callbacks themselves run when the dispatcher runs them). Called before
    // the program exits. Does nothing on the worker thread itself.
    static void Flush();
};

// A text file opened for appending (the log console's file). Writes go through a buffer;
// Flush() pushes them to the file. Safe to use from several threads.
class AppendingTextFile {
public:
    AppendingTextFile() = default;
    ~AppendingTextFile();
    AppendingTextFile(const AppendingTextFile&) = delete;
    AppendingTextFile& operator=(const AppendingTextFile&) = delete;

    // Opens (creating it if needed) a file relative to the data directory, or an absolute one.
    // Closes any file opened before. False with LastError() set on failure.
    bool Open(const std::filesystem::path& relative);
    bool Open(const AbsolutePath& path);
    bool IsOpen() const;
    // Appends UTF-8 text as is. False when not open or the write failed.
    bool Append(std::string_view text);
    bool Flush();
    void Close();
    std::filesystem::path Path() const;
    std::string LastError() const;

private:
    bool OpenFull(const std::filesystem::path& full);

    mutable std::mutex _mutex;
    std::FILE* _file = nullptr;
    std::filesystem::path _path;
    std::string _lastError;
};

} // namespace Eng
