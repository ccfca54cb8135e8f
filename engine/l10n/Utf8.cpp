/*
 * Walks UTF-8 text one unit at a time, where a unit is a well-formed sequence or a single invalid
 * byte. DecodeFirst is the basis: counting, truncating and upper-casing all advance by the length
 * it reports, so they agree on where units begin. Upper-casing decodes each unit, maps it through
 * a shared C library locale and encodes it again with Append.
 */
#include "engine/l10n/Utf8.h"

#include "engine/log/Log.h"

#include <atomic>
#include <clocale>
#include <cwctype>
#include <locale.h>
#include <wctype.h>

namespace Eng::Utf8 {

Decoded DecodeFirst(std::string_view text) {
    Decoded d;
    if (text.empty()) return d;
    const auto b0 = static_cast<unsigned char>(text[0]);
    // Preset to one invalid byte, so each early return below reports that and the caller resumes
    // at the next byte.
    d.length = 1;
    d.codePoint = 0xFFFD;
    if (b0 < 0x80) {
        d.codePoint = b0;
        d.valid = true;
        return d;
    }
    size_t need = 0;
    char32_t cp = 0;
    char32_t min = 0;
    // C0 and C1 are left out because they could only start overlong forms of ASCII.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        need = 1;
        cp = b0 & 0x1F;
        min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        need = 2;
        cp = b0 & 0x0F;
        min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        need = 3;
        cp = b0 & 0x07;
        min = 0x10000;
    } else {
        return d; // continuation byte, C0/C1 or F5..FF
    }
    if (text.size() < need + 1) return d;
    for (size_t i = 1; i <= need; ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if ((b & 0xC0) != 0x80) return d;
        // Each continuation byte adds six bits: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9, "é".
        cp = (cp << 6) | (b & 0x3F);
    }
    // The lead byte alone does not rule these out: E0 80 80 decodes to 0, below 0x800, and F4 90
    // 80 80 to 0x110000.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return d;
    d.codePoint = cp;
    d.length = need + 1;
    d.valid = true;
    return d;
}

void Append(std::string& out, char32_t cp) {
    // Replaced before the size is chosen, so a bad value is written as the three bytes of U+FFFD.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

size_t Length(std::string_view text) {
    size_t n = 0;
    while (!text.empty()) {
        // The length is at least 1 for non-empty text, so the loop always ends.
        text.remove_prefix(DecodeFirst(text).length);
        ++n;
    }
    return n;
}

std::string Truncate(std::string_view text, size_t maxCodePoints) {
    size_t bytes = 0;
    // bytes grows by whole units and so stays on a boundary; DecodeFirst never reports more bytes
    // than remain.
    for (size_t n = 0; n < maxCodePoints && bytes < text.size(); ++n)
        bytes += DecodeFirst(text.substr(bytes)).length;
    return std::string(text.substr(0, bytes));
}

namespace {

// The C library's full Unicode case tables come with its UTF-8 locales; "C.UTF-8" ships with
// the C library itself. The locale object is made once and only read afterwards, so it is safe
// to use from any thread.
locale_t UnicodeCtype() {
    // A failed search is remembered too, so the error is logged once and later calls get null.
    static const locale_t loc = [] {
        for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"}) {
            if (locale_t l = newlocale(LC_CTYPE_MASK, name, static_cast<locale_t>(nullptr))) return l;
        }
        Log::Error("Text: no UTF-8 locale is installed; upper-casing handles ASCII letters only");
        return static_cast<locale_t>(nullptr);
    }();
    return loc;
}

} // namespace

char32_t ToUpper(char32_t cp) {
    // ASCII needs no locale, so it works even when none was found.
    if (cp < 0x80) return (cp >= 'a' && cp <= 'z') ? cp - ('a' - 'A') : cp;
    locale_t loc = UnicodeCtype();
    if (!loc) return cp;
    const wint_t up = towupper_l(static_cast<wint_t>(cp), loc);
    return static_cast<char32_t>(up);
}

std::string ToUpper(std::string_view text) {
    std::string out;
    // Only an estimate, since an upper-case letter may take a different number of bytes.
    out.reserve(text.size());
    while (!text.empty()) {
        const Decoded d = DecodeFirst(text);
        if (d.valid) Append(out, ToUpper(d.codePoint));
        else out.append(text.substr(0, d.length)); // keep the stray byte as it was
        text.remove_prefix(d.length);
    }
    return out;
}

} // namespace Eng::Utf8
