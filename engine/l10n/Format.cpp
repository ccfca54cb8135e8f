#include "engine/l10n/Format.h"

#include "engine/log/Log.h"

#include <mutex>
#include <set>

namespace Eng::detail {

void ReportFormatError(std::string_view pattern, const char* what) noexcept {
    try {
        static std::mutex mutex;
        static std::set<std::string, std::less<>> reported;
        {
            std::lock_guard lock(mutex);
            if (!reported.emplace(pattern).second) return;
        }
        Log::Error(fmt::format("Text: cannot format \"{}\" ({}); it is shown unformatted", pattern, what));
    } catch (...) {
        // Reporting must never turn a bad text into a failure.
    }
}

const char* OversizedField(std::string_view pattern) noexcept {
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '{') continue;
        if (i + 1 < pattern.size() && pattern[i + 1] == '{') {
            ++i; // an escaped brace
            continue;
        }
        // The replacement field up to its closing brace; fmt itself judges a field left open.
        const size_t end = pattern.find('}', i + 1);
        if (end == std::string_view::npos) return nullptr;
        const std::string_view field = pattern.substr(i + 1, end - i - 1);
        i = end;
        const size_t colon = field.find(':');
        if (colon == std::string_view::npos) continue;
        const std::string_view options = field.substr(colon + 1);
        // A nested field takes its width or precision from an argument, which has no bound.
        if (options.find('{') != std::string_view::npos) return "a field width or precision taken from an argument";
        // Any run of digits in the options is a width, a precision, or a one-digit fill or flag;
        // none of them may exceed the limit.
        int value = 0;
        for (char c : options) {
            if (c >= '0' && c <= '9') {
                value = value * 10 + (c - '0');
                if (value > kMaxFormatFieldSize) return "a field width or precision above 64";
            } else {
                value = 0;
            }
        }
    }
    return nullptr;
}

} // namespace Eng::detail
