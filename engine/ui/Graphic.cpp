/*
 * Computes sizes for images and text and turns rich text into the plain string that is drawn.
 * Measuring and drawing both use StripRichText, so a text's size is based on the characters shown,
 * without its tags. One measurer is shared by all Text objects, and a rough estimate stands in
 * until it is set.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cctype>

namespace Eng {

RectTransform* Graphic::rectTransform() const { return gameObject().transformAs<RectTransform>(); }

// Finds the nearest enabled canvas, starting with the graphic's own object. Only the enabled flag
// counts here, not whether the object is active.
Canvas* Graphic::canvas() const {
    for (const Transform* t = &transform(); t; t = t->parent())
        for (Canvas* c : t->gameObject().GetComponents<Canvas>())
            if (c->enabled()) return c;
    return nullptr;
}

RectTransform* RectMask2D::rectTransform() const { return gameObject().transformAs<RectTransform>(); }

// ---- Image ------------------------------------------------------------------------------------

void Image::SetNativeSize() {
    Sprite* s = sprite();
    RectTransform* rt = rectTransform();
    if (!s || !rt) return;
    Canvas* c = canvas();
    const float ppu = c ? c->referencePixelsPerUnit() : 100.0f;
    // The anchors are brought together first, so that the size delta is the whole size and not an
    // addition to the parent's span. A sprite size of 0.64 at 100 pixels per unit gives 64.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta(s->size * ppu);
}

// ---- Text -------------------------------------------------------------------------------------

namespace {
Text::Measurer& InstalledMeasurer() {
    // Built on first use, so a measurer can be set even during static initialization.
    static Text::Measurer measurer;
    return measurer;
}

// Without a font: about half an em per character and 1.2 em per line.
Vec2 EstimateText(const std::string& text, float fontSize) {
    float widest = 0;
    int lines = 1;
    int chars = 0;
    for (unsigned char c : text) {
        if (c == '\n') {
            widest = std::max(widest, static_cast<float>(chars));
            chars = 0;
            // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted below, so
            // a two-byte letter counts once.
            ++lines;
        } else if ((c & 0xC0) != 0x80) {
            ++chars;
        }
    }
    widest = std::max(widest, static_cast<float>(chars));
    // For "ab\ncde" at size 10, the widest line has 3 characters: 3 * 10 * 0.55 = 16.5 wide and 2
    // * 10 * 1.2 = 24 high.
    return {widest * fontSize * 0.55f, static_cast<float>(lines) * fontSize * 1.2f};
}
} // namespace

void Text::SetMeasurer(Measurer measurer) { InstalledMeasurer() = std::move(measurer); }

Vec2 Text::preferredSize() const {
    const std::string drawn = drawnText();
    // Empty text has zero size, without the one line of height that EstimateText would give it.
    if (drawn.empty()) return {};
    if (const Measurer& m = InstalledMeasurer()) return m(drawn, _fontSize, _bold);
    return EstimateText(drawn, _fontSize);
}

std::string Text::drawnText() const { return _richText ? StripRichText(_text) : _text; }

std::vector<Text::InlineSprite> Text::inlineSprites() const {
    std::vector<InlineSprite> out;
    if (_richText) StripRichText(_text, &out);
    return out;
}

namespace {

// The number of a sprite tag's attribute text: "=3", "=\"3\"", " index=3"; -1 when there is none.
int SpriteTagIndex(std::string_view attributes) {
    const size_t eq = attributes.find('=');
    if (eq == std::string_view::npos) return -1;
    size_t i = eq + 1;
    while (i < attributes.size() && (attributes[i] == '"' || attributes[i] == ' ')) ++i;
    int value = 0;
    size_t digits = 0;
    // Six digits at most, which keeps the value within an int: "1234567" reads as 123456.
    while (i < attributes.size() && std::isdigit(static_cast<unsigned char>(attributes[i])) && digits < 6) {
        value = value * 10 + (attributes[i] - '0');
        ++i;
        ++digits;
    }
    return digits > 0 ? value : -1;
}

} // namespace

// Drops known tags and keeps everything else. "<b>Hi</b><br>x<sprite=3>" gives "Hi\nx" and one
// sprite with offset 4 and index 3. Offsets are bytes in the returned string, and `sprites` may be
// null.
std::string Text::StripRichText(const std::string& text, std::vector<InlineSprite>* sprites) {
    static const char* const kTags[] = {"b", "i", "u", "s", "color", "size", "sprite", "br"};
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            out += text[i++];
            continue;
        }
        const size_t close = text.find('>', i + 1);
        if (close == std::string::npos) {
            // With no '>' left there can be no more tags, so the rest is copied as it is.
            out.append(text, i, std::string::npos);
            break;
        }
        // The tag's name: after an optional '/', up to '=', a space or the '>'.
        size_t nameStart = i + 1;
        if (nameStart < close && text[nameStart] == '/') ++nameStart;
        size_t nameEnd = nameStart;
        while (nameEnd < close && text[nameEnd] != '=' && text[nameEnd] != ' ') ++nameEnd;
        std::string name = text.substr(nameStart, nameEnd - nameStart);
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        const bool known = std::any_of(std::begin(kTags), std::end(kTags), [&](const char* t) { return name == t; });
        if (!known) {
            // Only the '<' is passed over, so a real tag before the same '>' is still found: "a<c
            // <b>x</b>" becomes "a<c x".
            out += text[i++]; // not markup: keep the '<' and go on after it
            continue;
        }
        if (name == "br") out += '\n';
        // A closing sprite tag is removed like the others but adds no sprite.
        if (name == "sprite" && sprites && text[i + 1] != '/')
            sprites->push_back({out.size(), SpriteTagIndex(std::string_view(text).substr(nameEnd, close - nameEnd))});
        i = close + 1;
    }
    return out;
}

} // namespace Eng
