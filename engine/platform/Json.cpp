#include "engine/platform/Json.h"

#include <algorithm>
#include <charconv>

namespace Eng {

namespace {

std::string Message(const std::string& path, const std::string& detail) {
    return path.empty() ? detail : path + ": " + detail;
}

// "line L, column C" of the character at byte `offset` (0-based) of `text`; lines and columns
// count from 1, columns in characters rather than bytes.
std::string Where(std::string_view text, size_t offset) {
    offset = std::min(offset, text.size());
    size_t line = 1, column = 1;
    const size_t start = text.starts_with("\xEF\xBB\xBF") ? std::min<size_t>(3, offset) : 0;  // a BOM is no column
    for (size_t i = start; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            ++column;  // continuation bytes of a UTF-8 character do not count
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The parser's own words without its code and position prefix, in printable ASCII (the text it
// quotes may hold any bytes).
std::string PlainDetail(const std::string& what) {
    std::string detail = what;
    if (auto colon = detail.find(": "); detail.starts_with("[json.exception.") && colon != std::string::npos)
        detail.erase(0, colon + 2);
    for (const char* prefix : {"syntax error while parsing value - ", "syntax error while parsing object - ",
                               "syntax error while parsing array - "}) {
        if (detail.starts_with(prefix)) {
            detail.erase(0, std::char_traits<char>::length(prefix));
            break;
        }
    }
    std::string plain;
    for (char c : detail) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte <= 0x7E) plain += c;
        else if ((byte & 0xC0) != 0x80) plain += '?';  // one mark per character, not per byte
    }
    return plain;
}

} // namespace

JsonTypeError::JsonTypeError(std::string path, std::string detail)
    : std::runtime_error(Message(path, detail)), _path(std::move(path)), _detail(std::move(detail)) {}

JsonTypeError JsonTypeError::Within(std::string_view member) const {
    std::string path(member);
    if (!_path.empty()) {
        if (_path.front() != '[') path += '.';
        path += _path;
    }
    return JsonTypeError(std::move(path), _detail);
}

std::optional<Json> ParseJson(std::string_view text, std::string* error) {
    try {
        // Deep nesting is refused before it can exhaust the stack (nlohmann copies values
        // recursively, e.g. when an object's member vector grows).
        constexpr int kMaxDepth = 256;
        auto limitDepth = [](int depth, Json::parse_event_t event, Json&) {
            if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
                depth > kMaxDepth)
                throw std::runtime_error("JSON nested deeper than " + std::to_string(kMaxDepth) + " levels");
            return true;
        };
        return Json::parse(text.begin(), text.end(), limitDepth);
    } catch (const Json::parse_error& e) {
        // The parser counts the byte it stopped at from 1.
        if (error) *error = Where(text, e.byte > 0 ? e.byte - 1 : 0) + ": " + PlainDetail(e.what());
    } catch (const std::exception& e) {
        if (error) *error = e.what();
    } catch (...) {
        if (error) *error = "invalid JSON";
    }
    return std::nullopt;
}

std::string DumpJson(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

const char* JsonTypeName(const Json& value) { return value.type_name(); }

namespace JsonDetail {

void Mismatch(const char* expected, const Json& got) {
    throw JsonTypeError({}, std::string("expected ") + expected + ", got " + JsonTypeName(got));
}

void OutOfRange(const Json& got) {
    throw JsonTypeError({}, "number out of range: " + DumpJson(got));
}

void RequireObject(const Json& json) {
    if (!json.is_object()) Mismatch("object", json);
}

Json FloatValue(float value) {
    if (!std::isfinite(value)) return Json(value);
    char text[32];
    auto written = std::to_chars(text, text + sizeof text, value);
    double shortest = 0;
    if (written.ec != std::errc() || std::from_chars(text, written.ptr, shortest).ec != std::errc())
        return Json(value);
    return Json(shortest);
}

// Always UTC text: a local time is converted, a time of unspecified kind (a default or the
// maximum date) is taken as UTC as it is.
Json DateValue(const DateTime& value) {
    DateTime utc = value.kind == DateTime::Kind::Local ? value.ToUniversalTime()
                                                       : value.WithKind(DateTime::Kind::Utc);
    return Json(utc.ToIso8601());
}

void ReadDate(const Json& json, DateTime& value) {
    if (!json.is_string()) Mismatch("ISO 8601 date text", json);
    const auto& text = json.get_ref<const std::string&>();
    auto parsed = DateTime::ParseIso8601(text);
    if (!parsed) {
        constexpr size_t kShown = 40;
        throw JsonTypeError({}, "not an ISO 8601 date: \"" + text.substr(0, kShown) +
                                    (text.size() > kShown ? "...\"" : "\""));
    }
    value = parsed->WithKind(DateTime::Kind::Utc);  // text without a suffix is taken as UTC
}

} // namespace JsonDetail

} // namespace Eng
