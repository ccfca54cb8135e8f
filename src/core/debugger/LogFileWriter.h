#pragma once
// The log console's file writes, on a worker thread of their own so that the frame never waits
// for the disk. Jobs run one after another in request order; destroying the writer finishes them.
#include "src/core/debugger/LogModel.h"

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

namespace ZephDebuggerCore {

class LogFileWriter {
public:
    LogFileWriter() = default;
    ~LogFileWriter();
    LogFileWriter(const LogFileWriter&) = delete;
    LogFileWriter& operator=(const LogFileWriter&) = delete;

    // Appends three lines per entry (message, stack trace, type name) to `path`, creating it;
    // a file that cannot be opened or written ends that job (logged as a warning).
    void Append(std::filesystem::path path, std::vector<LogModel> entries);
    // Blocks until every job requested so far has finished.
    void WaitIdle();

private:
    struct Job {
        std::filesystem::path path;
        std::vector<LogModel> entries;
    };
    void Run();
    static void Write(const Job& job);

    std::mutex _mutex;
    std::condition_variable _wake, _idle;
    std::deque<Job> _jobs;
    bool _busy = false;
    bool _stop = false;
    std::thread _thread;
};

} // namespace ZephDebuggerCore
