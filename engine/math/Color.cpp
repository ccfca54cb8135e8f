/*
 * Converts colours to and from HTML hex text. Parsing turns each channel into 0 to 255 and divides
 * by 255; writing clamps, scales and rounds back.
 */
#include "engine/math/Color.h"

#include <cstdio>

namespace Eng {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Rounds rather than truncates: 0.5 gives 127.5, which becomes 128 and prints as "80".
int Byte(float component) { return Mathf::RoundToInt(Mathf::Clamp01(component) * 255.0f); }

} // namespace

std::optional<Color> Color::ParseHtml(std::string_view text) {
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    const size_t n = text.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
    int v[8] = {};
    for (size_t i = 0; i < n; ++i) {
        v[i] = HexDigit(text[i]);
        if (v[i] < 0) return std::nullopt;
    }
    // Alpha stays opaque when the text has no alpha digits.
    int c[4] = {0, 0, 0, 255};
    if (n <= 4) {
        // Times 17 doubles the digit: "8" gives 136, the same as "88".
        for (size_t i = 0; i < n; ++i) c[i] = v[i] * 17;
    } else {
        for (size_t i = 0; i < n / 2; ++i) c[i] = v[2 * i] * 16 + v[2 * i + 1];
    }
    return Color(c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, c[3] / 255.0f);
}

std::string Color::ToHtmlRGB() const {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X", Byte(r), Byte(g), Byte(b));
    return buf;
}

std::string Color::ToHtmlRGBA() const {
    char buf[10];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X%02X", Byte(r), Byte(g), Byte(b), Byte(a));
    return buf;
}

} // namespace Eng
