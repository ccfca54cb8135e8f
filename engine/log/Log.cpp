#include "engine/log/Log.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <vector>

namespace Eng {
namespace {

struct ListenerEntry {
    const void* key;
    Log::Listener fn;
};

std::mutex& ListenerMutex() {
    static std::mutex m;
    return m;
}
std::vector<ListenerEntry>& Listeners() {
    static std::vector<ListenerEntry> v;
    return v;
}
std::atomic<bool> s_echo{true};
// Taken while the program starts, before main().
const std::chrono::steady_clock::time_point s_start = std::chrono::steady_clock::now();

} // namespace

const char* LogTypeName(LogType type) {
    switch (type) {
    case LogType::Error: return "Error";
    case LogType::Assert: return "Assert";
    case LogType::Warning: return "Warning";
    case LogType::Log: return "Log";
    case LogType::Exception: return "Exception";
    }
    return "Log";
}

const char* LogLevelName(LogType type) {
    switch (type) {
    case LogType::Log: return "info";
    case LogType::Warning: return "warning";
    case LogType::Error:
    case LogType::Assert:
    case LogType::Exception: break;
    }
    return "error";
}

std::string Log::FormatLine(LogType type, std::string_view message) {
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - s_start).count();
    char stamp[48];
    std::snprintf(stamp, sizeof stamp, "[%9.3f] %s: ", seconds, LogLevelName(type));
    std::string line(stamp);
    line.append(message);
    return line;
}

void Log::Info(std::string_view message) { Write(LogType::Log, message); }
void Log::Warning(std::string_view message) { Write(LogType::Warning, message); }
void Log::Error(std::string_view message) { Write(LogType::Error, message); }

void Log::Write(LogType type, std::string_view message) {
    std::string text(message);
    if (s_echo.load(std::memory_order_relaxed)) {
        const std::string line = FormatLine(type, text) + "\n";
        std::fwrite(line.data(), 1, line.size(), stderr);
    }
    // Call listeners outside the lock: a listener may log again or remove itself.
    std::vector<ListenerEntry> snapshot;
    {
        std::lock_guard lock(ListenerMutex());
        snapshot = Listeners();
    }
    static const std::string kNoTrace;
    for (auto& entry : snapshot) {
        try {
            entry.fn(text, kNoTrace, type);
        } catch (...) {
            // A failing listener must not take the logging thread down.
        }
    }
}

std::string Log::Describe(std::exception_ptr error) {
    if (!error) return "unknown exception";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

void Log::Exception(std::exception_ptr error, std::string_view context) {
    std::string text;
    if (!context.empty()) {
        text.append(context);
        text.append(": ");
    }
    text.append(Describe(error));
    Write(LogType::Error, text);
}

void Log::AddListener(const void* key, Listener listener) {
    std::lock_guard lock(ListenerMutex());
    Listeners().push_back({key, std::move(listener)});
}

void Log::RemoveListener(const void* key) {
    std::lock_guard lock(ListenerMutex());
    auto& v = Listeners();
    for (auto it = v.rbegin(); it != v.rend(); ++it) {
        if (it->key == key) {
            v.erase(std::next(it).base());
            return;
        }
    }
}

void Log::SetEchoToStderr(bool echo) { s_echo.store(echo); }

} // namespace Eng
