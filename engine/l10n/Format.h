#pragma once
// "{0}" formatting of texts, most of them translated: positional placeholders through fmt,
// integers in plain decimal whatever the device's locale.
#include <fmt/format.h>

#include <exception>
#include <string>
#include <string_view>
#include <utility>

namespace Eng {

namespace detail {
// Logs a pattern that could not be formatted (once per pattern, at error level).
void ReportFormatError(std::string_view pattern, const char* what) noexcept;
} // namespace detail

// Formats `pattern` ("map_name_{0}", "+{0} <sprite=0>", "{0:02}:{1:02}") with `args`. A pattern
// that fmt refuses (a translation with a stray brace, a placeholder with no argument) is logged
// and returned unformatted: a bad translation shows its raw text and never throws.
template <class... Args>
std::string Format(std::string_view pattern, Args&&... args) {
    try {
        return fmt::format(fmt::runtime(pattern), std::forward<Args>(args)...);
    } catch (const std::exception& e) {
        detail::ReportFormatError(pattern, e.what());
    } catch (...) {
        detail::ReportFormatError(pattern, "unknown error");
    }
    return std::string(pattern);
}

} // namespace Eng
