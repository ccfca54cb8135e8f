#include "engine/log/Log.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <iterator>
#include <memory>
#include <mutex>
#include <vector>

namespace Eng {
namespace {

struct ListenerEntry {
    const void* key;
    Log::Listener fn;
};

using ListenerList = std::vector<ListenerEntry>;

std::mutex& ListenerMutex() {
    static std::mutex m;
    return m;
}
// The listeners, replaced (never changed in place) on every add or removal, so that a write walks
// the list it took under the lock without copying it.
std::shared_ptr<const ListenerList>& Listeners() {
    static std::shared_ptr<const ListenerList> v = std::make_shared<const ListenerList>();
    return v;
}
// The message text handed to the listeners, kept per thread; a write from inside a listener (or
// one made while the thread's buffer is being destroyed) uses one of its own.
thread_local bool t_textGone = false;
struct TextBuffer {
    std::string text;
    ~TextBuffer() { t_textGone = true; }
};
thread_local TextBuffer t_text;
thread_local int t_writeDepth = 0;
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

namespace {
// The start of an echoed line: "[   12.345] warning: ".
void FormatStamp(LogType type, char (&stamp)[48]) {
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - s_start).count();
    std::snprintf(stamp, sizeof stamp, "[%9.3f] %s: ", seconds, LogLevelName(type));
}
} // namespace

std::string Log::FormatLine(LogType type, std::string_view message) {
    char stamp[48];
    FormatStamp(type, stamp);
    std::string line(stamp);
    line.append(message);
    return line;
}

void Log::Info(std::string_view message) { Write(LogType::Log, message); }
void Log::Warning(std::string_view message) { Write(LogType::Warning, message); }
void Log::Error(std::string_view message) { Write(LogType::Error, message); }

void Log::Write(LogType type, std::string_view message) {
    if (s_echo.load(std::memory_order_relaxed)) {
        char stamp[48];
        FormatStamp(type, stamp);
        // One call, so that lines of two threads never mix.
        std::fprintf(stderr, "%s%.*s\n", stamp, static_cast<int>(message.size()), message.data());
    }
    // Call listeners outside the lock: a listener may log again or remove itself.
    std::shared_ptr<const ListenerList> snapshot;
    {
        std::lock_guard lock(ListenerMutex());
        snapshot = Listeners();
    }
    if (snapshot->empty()) return;
    // The outermost write of a thread reuses its buffer; a nested one (a listener logging) needs its own.
    std::string nested;
    std::string& text = t_writeDepth == 0 && !t_textGone ? t_text.text : nested;
    text.assign(message);
    ++t_writeDepth;
    struct Leave {
        ~Leave() { --t_writeDepth; }
    } leave;
    static const std::string kNoTrace;
    for (auto& entry : *snapshot) {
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
    auto v = std::make_shared<ListenerList>(*Listeners());
    v->push_back({key, std::move(listener)});
    Listeners() = std::move(v);
}

void Log::RemoveListener(const void* key) {
    std::lock_guard lock(ListenerMutex());
    const ListenerList& current = *Listeners();
    for (auto it = current.rbegin(); it != current.rend(); ++it) {
        if (it->key == key) {
            auto v = std::make_shared<ListenerList>(current);
            v->erase(v->begin() + (std::distance(it, current.rend()) - 1));
            Listeners() = std::move(v);
            return;
        }
    }
}

void Log::SetEchoToStderr(bool echo) { s_echo.store(echo); }

} // namespace Eng
