#pragma once
// JSON for records: members written in declared order, read leniently by name.
//
// Rules of ToJsonValue / FromJsonValue (and of the records made with ENG_JSON_RECORD):
//   bool                    true/false; anything else is a type error
//   integers (int32, int64) JSON integers; a fraction, a string or a value out of range is a type error
//   float, double           any JSON number (out of float range is a type error)
//   enums                   their underlying number; any value of that type reads back, named or not
//   std::string             JSON string
//   DateTime                ISO 8601 UTC text ("2025-01-01T10:00:00.0000000Z"; a local time is
//                           converted, one of unspecified kind is taken as UTC); reads every form
//                           DateTime::ParseIso8601 takes, as a UTC time (no suffix = UTC); text
//                           that does not parse is a type error
//   std::optional<T>        null when empty; null reads back as empty
//   std::vector<T>          JSON array; null reads as an empty list
//   records                 JSON object, members in declared order; reading matches members by name,
//                           ignores unknown ones, keeps the field's current (default) value for an
//                           absent member; null leaves the whole record at its defaults
//   Json                    copied as is
// A type mismatch throws JsonTypeError naming the member path ("rewards[2].Quantity"); callers that
// read stored data turn it into "use the default record".
//
// Usage, at namespace scope in the record's own namespace:
//     struct Reward { int32_t CategoryId = 0; int32_t Quantity = 0; };
//     ENG_JSON_RECORD(Reward, CategoryId, Quantity)
// or inside the class, for private members: ENG_JSON_RECORD_INTRUSIVE(Reward, CategoryId, Quantity).
// Values that are written but never read back (computed, read-only ones) come after the fields:
// declare `void EngJsonWriteExtra(Eng::Json& j, const Reward& r)` in the record's namespace, before
// the ENG_JSON_RECORD line, and it is called after the fields are written.
#include "engine/platform/DateTime.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Eng {

using Json = nlohmann::ordered_json;

class JsonTypeError : public std::runtime_error {
public:
    JsonTypeError(std::string path, std::string detail);
    // Member path from the value being read, e.g. "data.DataRuntime[1].Quantity"; empty at the top.
    const std::string& Path() const { return _path; }
    const std::string& Detail() const { return _detail; }
    // The same error seen from the enclosing value: `member` is a member name or "[i]".
    JsonTypeError Within(std::string_view member) const;

private:
    std::string _path;
    std::string _detail;
};

// Parses UTF-8 JSON text (a leading BOM is skipped); nullopt with `error` set for invalid text,
// including invalid UTF-8. Never throws.
std::optional<Json> ParseJson(std::string_view text, std::string* error = nullptr);

// Compact text (no spaces). Invalid UTF-8 in strings is replaced by U+FFFD instead of failing.
std::string DumpJson(const Json& value);

// Type name of a JSON value for messages ("string", "number", "null", ...).
const char* JsonTypeName(const Json& value);

template<class T> Json ToJsonValue(const T& value);
template<class T> void FromJsonValue(const Json& json, T& value);

namespace JsonDetail {

[[noreturn]] void Mismatch(const char* expected, const Json& got);
[[noreturn]] void OutOfRange(const Json& got);
void RequireObject(const Json& json);
// A float written through its shortest decimal form, so 0.1f is stored as 0.1.
Json FloatValue(float value);
Json DateValue(const DateTime& value);
void ReadDate(const Json& json, DateTime& value);

template<class T> struct IsOptional : std::false_type {};
template<class T> struct IsOptional<std::optional<T>> : std::true_type {};
template<class T> struct IsVector : std::false_type {};
template<class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};

template<class T>
concept Record = requires(T* p) { EngJsonRecordMarker(p); };

template<class T>
void WriteExtra(Json& json, const T& value) {
    if constexpr (requires { EngJsonWriteExtra(json, value); }) EngJsonWriteExtra(json, value);
}

template<class T>
void ReadInteger(const Json& json, T& value) {
    if (json.is_number_unsigned()) {
        auto n = json.get<uint64_t>();
        if (!std::in_range<T>(n)) OutOfRange(json);
        value = static_cast<T>(n);
    } else if (json.is_number_integer()) {
        auto n = json.get<int64_t>();
        if (!std::in_range<T>(n)) OutOfRange(json);
        value = static_cast<T>(n);
    } else {
        Mismatch("integer", json);
    }
}

} // namespace JsonDetail

template<class T>
Json ToJsonValue(const T& value) {
    if constexpr (std::is_same_v<T, Json>) {
        return value;
    } else if constexpr (std::is_same_v<T, bool>) {
        return Json(value);
    } else if constexpr (std::is_enum_v<T>) {
        return Json(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_same_v<T, float>) {
        return JsonDetail::FloatValue(value);
    } else if constexpr (std::is_arithmetic_v<T>) {
        return Json(value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return Json(value);
    } else if constexpr (std::is_same_v<T, DateTime>) {
        return JsonDetail::DateValue(value);
    } else if constexpr (JsonDetail::IsOptional<T>::value) {
        return value ? ToJsonValue(*value) : Json(nullptr);
    } else if constexpr (JsonDetail::IsVector<T>::value) {
        Json array = Json::array();
        for (const auto& item : value) array.push_back(ToJsonValue(static_cast<const typename T::value_type&>(item)));
        return array;
    } else if constexpr (JsonDetail::Record<T>) {
        Json object = Json::object();
        to_json(object, value);
        return object;
    } else {
        return Json(value);  // a type with its own to_json
    }
}

template<class T>
void FromJsonValue(const Json& json, T& value) {
    if constexpr (std::is_same_v<T, Json>) {
        value = json;
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!json.is_boolean()) JsonDetail::Mismatch("boolean", json);
        value = json.get<bool>();
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> raw{};
        JsonDetail::ReadInteger(json, raw);
        value = static_cast<T>(raw);
    } else if constexpr (std::is_integral_v<T>) {
        JsonDetail::ReadInteger(json, value);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!json.is_number()) JsonDetail::Mismatch("number", json);
        const double d = json.get<double>();
        if (std::isfinite(d) && std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max()))
            JsonDetail::OutOfRange(json);
        value = static_cast<T>(d);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!json.is_string()) JsonDetail::Mismatch("string", json);
        value = json.get<std::string>();
    } else if constexpr (std::is_same_v<T, DateTime>) {
        JsonDetail::ReadDate(json, value);
    } else if constexpr (JsonDetail::IsOptional<T>::value) {
        if (json.is_null()) {
            value.reset();
        } else {
            typename T::value_type inner{};
            FromJsonValue(json, inner);
            value = std::move(inner);
        }
    } else if constexpr (JsonDetail::IsVector<T>::value) {
        if (json.is_null()) {
            value.clear();
            return;
        }
        if (!json.is_array()) JsonDetail::Mismatch("array", json);
        T items;
        items.reserve(json.size());
        for (size_t i = 0; i < json.size(); ++i) {
            typename T::value_type item{};
            try {
                FromJsonValue(json[i], item);
            } catch (const JsonTypeError& e) {
                throw e.Within("[" + std::to_string(i) + "]");
            }
            items.push_back(std::move(item));
        }
        value = std::move(items);
    } else if constexpr (JsonDetail::Record<T>) {
        from_json(json, value);  // null: no record, the defaults stay
    } else {
        try {
            json.get_to(value);  // a type with its own from_json
        } catch (const nlohmann::json::exception& e) {
            throw JsonTypeError({}, e.what());
        }
    }
}

// Writes `value` as the member `name` (appended after the members already there).
template<class T>
void WriteMember(Json& object, const char* name, const T& value) {
    object[name] = ToJsonValue(value);
}

// Reads the member `name` into `value` when present; an absent member leaves `value` alone.
template<class T>
void ReadMember(const Json& object, const char* name, T& value) {
    auto it = object.find(name);
    if (it == object.end()) return;
    try {
        FromJsonValue(*it, value);
    } catch (const JsonTypeError& e) {
        throw e.Within(name);
    }
}

// Reads a whole value; nullopt with `error` set on a type error. For a record, an absent
// member keeps the value a default-constructed record has.
template<class T>
std::optional<T> TryFromJson(const Json& json, std::string* error = nullptr) {
    T value{};
    try {
        FromJsonValue(json, value);
    } catch (const JsonTypeError& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
    return value;
}

} // namespace Eng

#define ENG_JSON_DETAIL_WRITE_ONE(field) ::Eng::WriteMember(eng_json_j, #field, eng_json_v.field);
#define ENG_JSON_DETAIL_READ_ONE(field) ::Eng::ReadMember(eng_json_j, #field, eng_json_v.field);

// The member writes and reads, for hand-written to_json/from_json of a record whose JSON
// needs more than a field list. `json` and `value` must be plain names.
#define ENG_JSON_WRITE_FIELDS(json, value, ...)                                                    \
    do {                                                                                           \
        auto& eng_json_j = (json);                                                                 \
        const auto& eng_json_v = (value);                                                          \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(ENG_JSON_DETAIL_WRITE_ONE, __VA_ARGS__))          \
    } while (false)
#define ENG_JSON_READ_FIELDS(json, value, ...)                                                     \
    do {                                                                                           \
        const auto& eng_json_j = (json);                                                           \
        auto& eng_json_v = (value);                                                                \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(ENG_JSON_DETAIL_READ_ONE, __VA_ARGS__))           \
    } while (false)

// to_json/from_json for a record with the rules above; at namespace scope, in the record's namespace.
#define ENG_JSON_RECORD(Type, ...)                                                                 \
    [[maybe_unused]] inline void EngJsonRecordMarker(Type*) {}                    \
    inline void to_json(::Eng::Json& eng_json_out, const Type& eng_json_in) {                      \
        eng_json_out = ::Eng::Json::object();                                                      \
        ENG_JSON_WRITE_FIELDS(eng_json_out, eng_json_in, __VA_ARGS__);                             \
        ::Eng::JsonDetail::WriteExtra(eng_json_out, eng_json_in);                                  \
    }                                                                                              \
    inline void from_json(const ::Eng::Json& eng_json_in, Type& eng_json_out) {                    \
        if (eng_json_in.is_null()) return;                                                         \
        ::Eng::JsonDetail::RequireObject(eng_json_in);                                             \
        ENG_JSON_READ_FIELDS(eng_json_in, eng_json_out, __VA_ARGS__);                              \
    }

// The same, inside the class (reaches private members).
#define ENG_JSON_RECORD_INTRUSIVE(Type, ...)                                                       \
    [[maybe_unused]] friend void EngJsonRecordMarker(Type*) {}                                \
    friend void to_json(::Eng::Json& eng_json_out, const Type& eng_json_in) {                      \
        eng_json_out = ::Eng::Json::object();                                                      \
        ENG_JSON_WRITE_FIELDS(eng_json_out, eng_json_in, __VA_ARGS__);                             \
        ::Eng::JsonDetail::WriteExtra(eng_json_out, eng_json_in);                                  \
    }                                                                                              \
    friend void from_json(const ::Eng::Json& eng_json_in, Type& eng_json_out) {                    \
        if (eng_json_in.is_null()) return;                                                         \
        ::Eng::JsonDetail::RequireObject(eng_json_in);                                             \
        ENG_JSON_READ_FIELDS(eng_json_in, eng_json_out, __VA_ARGS__);                              \
    }
