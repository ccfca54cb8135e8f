#pragma once
// "{0}" formatting of texts, most of them translated: positional placeholders through fmt,
// integers in plain decimal whatever the device's locale.
#include <fmt/format.h>

#include <exception>
#include <string>
#include <string_view>
#include <utility>

namespace Eng {

// The largest field width or precision a pattern may ask for.
inline constexpr int kMaxFormatFieldSize = 64;

namespace detail {
// Logs a pattern that could not be formatted (once per pattern, at error level).
void ReportFormatError(std::string_view pattern, const char* what) noexcept;
// Why a pattern asks for more than a text needs (a width or precision above
// kMaxFormatFieldSize, or one taken from an argument), or nullptr when it does not.
const char* OversizedField(std::string_view pattern) noexcept;
} // namespace detail

// Formats `pattern` ("map_name_{0}", "+{0} <sprite=0>", "{0:02}:{1:02}") with `args`. A pattern
// that fmt refuses (a translation with a stray brace, a placeholder with no argument), or that
// asks for a field wider or more precise than kMaxFormatFieldSize, is logged and returned
// unformatted: a bad translation shows its raw text, never throws and never builds a huge text.
template <class... Args>
std::string Format(std::string_view pattern, Args&&... args) {
    if (const char* why = detail::OversizedField(pattern)) {
        detail::ReportFormatError(pattern, why);
        return std::string(pattern);
    }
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
