#pragma once
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace Eng {

enum class LogType : int32_t { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

// Name of a log type as the log console writes it ("Error", "Warning", "Log", ...).
const char* LogTypeName(LogType type);

// Level of a log type in the echoed lines: "info", "warning" or "error" (an assert or an
// exception is an error).
const char* LogLevelName(LogType type);

// Engine log. Listeners are called synchronously on the thread that logged, in the order they
// were added; a listener is identified by the key it was added with and removed by that key.
class Log {
public:
    using Listener = std::function<void(const std::string& message, const std::string& stackTrace, LogType type)>;

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogType type, std::string_view message);

    // Reports an exception that escaped a task started without waiting, or a lifecycle callback.
    static void Exception(std::exception_ptr error, std::string_view context = {});

    // `key` identifies the listener (usually the receiving object); adding the same key twice
    // adds it twice, removal takes the last one added with that key.
    static void AddListener(const void* key, Listener listener);
    static void RemoveListener(const void* key);

    // Also echo every line to stderr (on by default; tests may turn it off), as FormatLine writes it.
    static void SetEchoToStderr(bool echo);

    // An echoed line: the seconds since the program started, the level and the message, e.g.
    // "[   12.345] warning: the file is damaged".
    static std::string FormatLine(LogType type, std::string_view message);

    // Message text of an exception, or "unknown exception".
    static std::string Describe(std::exception_ptr error);
};

} // namespace Eng
