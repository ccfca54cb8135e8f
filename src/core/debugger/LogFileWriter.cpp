/*
 * Queues log entries and appends them to files on one worker thread. Append fills the queue and
 * wakes Run, which takes one job at a time and passes it to Write. The mutex guards the queue and
 * both flags, and WaitIdle relies on _busy to see a job that has already left the queue.
 */
#include "src/core/debugger/LogFileWriter.h"

#include "engine/platform/Files.h"

namespace ZephDebuggerCore {

LogFileWriter::~LogFileWriter() {
    {
        std::lock_guard lock(_mutex);
        _stop = true;
    }
    _wake.notify_all();
    if (_thread.joinable()) _thread.join();
}

void LogFileWriter::Append(std::filesystem::path path, std::vector<LogModel> entries) {
    {
        std::lock_guard lock(_mutex);
        _jobs.push_back({std::move(path), std::move(entries)});
        // The thread starts with the first job, so a writer that is never used has none to join.
        if (!_thread.joinable()) _thread = std::thread([this] { Run(); });
    }
    _wake.notify_one();
}

void LogFileWriter::WaitIdle() {
    std::unique_lock lock(_mutex);
    _idle.wait(lock, [this] { return _jobs.empty() && !_busy; });
}

void LogFileWriter::Run() {
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _stop || !_jobs.empty(); });
        // A stop request alone does not end the loop: jobs still queued are written first.
        if (_jobs.empty()) return; // stopping with nothing left
        Job job = std::move(_jobs.front());
        _jobs.pop_front();
        _busy = true;
        // Written without the lock, so Append does not wait for the disk.
        lock.unlock();
        Write(job);
        lock.lock();
        _busy = false;
        if (_jobs.empty()) _idle.notify_all();
    }
}

void LogFileWriter::Write(const Job& job) {
    Eng::AppendingTextFile file;
    if (!file.Open(Eng::AbsolutePath{job.path})) {
        // Written from the worker: the console hears it like any other line.
        Eng::Log::Warning("[ZephDebugger] cannot open the log file " + job.path.string() + ": " + file.LastError());
        return;
    }
    std::string text;
    for (const LogModel& e : job.entries) {
        text.clear();
        text.append(e.logString).push_back('\n');
        text.append(e.stackTrace).push_back('\n');
        text.append(Eng::LogTypeName(e.type)).push_back('\n');
        if (!file.Append(text)) {
            Eng::Log::Warning("[ZephDebugger] cannot write the log file " + job.path.string() + ": " + file.LastError());
            return;
        }
    }
    file.Flush();
}

} // namespace ZephDebuggerCore
