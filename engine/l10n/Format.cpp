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

} // namespace Eng::detail
