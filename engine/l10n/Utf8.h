#pragma once
// UTF-8 text helpers that work on code points, never on bytes, so Vietnamese and French text
// keeps its letters whole.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Eng::Utf8 {

// One step of decoding: the code point at the start of `text` and how many bytes it takes.
// A byte that does not start a well-formed sequence (a stray continuation byte, an overlong
// form, a surrogate, a value past U+10FFFF, a cut sequence) is one invalid unit of one byte.
struct Decoded {
    char32_t codePoint = 0; // U+FFFD for an invalid unit
    size_t length = 0;      // 0 only for empty input
    bool valid = false;
};
Decoded DecodeFirst(std::string_view text);

// Appends the UTF-8 form of `codePoint` (U+FFFD for a surrogate or a value past U+10FFFF).
void Append(std::string& out, char32_t codePoint);

// Number of code points; every invalid unit counts as one.
size_t Length(std::string_view text);

// The first `maxCodePoints` code points of `text` (all of it when it is shorter). Never cuts a
// sequence in two.
std::string Truncate(std::string_view text, size_t maxCodePoints);

// Upper-cases every letter that has a simple upper-case mapping in Unicode ("điện biên" ->
// "ĐIỆN BIÊN", "été" -> "ÉTÉ"), using the C library's Unicode tables. Letters whose upper case
// takes several code points (German "ß") stay as they are; invalid bytes are kept unchanged.
std::string ToUpper(std::string_view text);

// Upper case of a single code point (itself when it has none).
char32_t ToUpper(char32_t codePoint);

} // namespace Eng::Utf8
