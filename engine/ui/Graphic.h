#pragma once
// Drawable canvas components: Graphic (colour and ray-cast target), Image, Text, and RectMask2D.
// They are data: the UI collects the enabled graphics of every canvas once a frame and hands them
// to the renderer as CanvasDraw items (screen-pixel corners, colour times the canvas groups'
// alpha, sprite and fill, or text) in draw order.
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/l10n/Format.h"
#include "engine/math/Rect.h"
#include "engine/render/Sprite.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Eng {

class Canvas;
class RectTransform;

class Graphic : public Behaviour {
public:
    Color color() const { return _color; }
    void SetColor(Color c) { _color = c; }
    // False: the ray cast passes through this graphic.
    bool raycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool value) { _raycastTarget = value; }

    // The tint a Selectable or Toggle applies on top of color() (white when none).
    Color crossFadeColor() const { return _crossFade; }
    void SetCrossFadeColor(Color c) { _crossFade = c; }
    void SetCrossFadeAlpha(float a) { _crossFade.a = a; }

    RectTransform* rectTransform() const;
    // The nearest canvas at or above this object.
    Canvas* canvas() const;

private:
    Color _color = Color::white();
    bool _raycastTarget = true;
    Color _crossFade = Color::white();
};

class Image : public Graphic {
public:
    enum class Type { Simple = 0, Filled = 3 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 4 };

    // None draws a plain rectangle in the colour.
    Sprite* sprite() const { return _sprite.get(); }
    void SetSprite(Sprite* s) { _sprite = s; }
    Type type() const { return _type; }
    void SetType(Type t) { _type = t; }
    FillMethod fillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod m) { _fillMethod = m; }
    // Drawn only with Type::Filled; clamped to [0, 1].
    float fillAmount() const { return _fillAmount; }
    void SetFillAmount(float value) { _fillAmount = Mathf::Clamp01(value); }
    // Where the fill starts. Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top;
    // Radial360: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(int origin) { _fillOrigin = origin; }
    bool fillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool value) { _fillClockwise = value; }
    bool preserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool value) { _preserveAspect = value; }
    // Drawn in shades of grey (locked items).
    bool grayscale() const { return _grayscale; }
    void SetGrayscale(bool value) { _grayscale = value; }

    // Sizes the rect to the sprite's pixel size at the canvas's reference pixels per unit.
    void SetNativeSize();

private:
    Ref<Sprite> _sprite;
    Type _type = Type::Simple;
    FillMethod _fillMethod = FillMethod::Horizontal;
    float _fillAmount = 1.0f;
    int _fillOrigin = 0;
    bool _fillClockwise = true;
    bool _preserveAspect = false;
    bool _grayscale = false;
};

// Where text sits in its rect; the values match CanvasDraw::alignment.
enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8
};

// A text label (UTF-8). With richText on, the tags <b> <i> <u> <s> <color=..> <size=..> and
// <sprite..> (and their closing forms) are removed before drawing and <br> becomes a line break;
// other text in angle brackets stays as it is. <sprite=N> draws picture N of spriteAsset where
// the tag stood. Text from outside the game (a server, the player) is set with SetPlainText, so
// that it is never read as markup.
class Text : public Graphic {
public:
    // One <sprite=N> tag of the drawn text.
    struct InlineSprite {
        size_t offset = 0; // byte offset into drawnText()
        int index = -1;    // N; -1 when the tag names no number
    };

    const std::string& text() const { return _text; }
    void SetText(std::string&& value) { _text = std::move(value); }
    // A copy into the label's own storage (no allocation when it is long enough already).
    void SetText(const std::string& value) { _text = value; }
    // Sets the text formatted from a "{0}" pattern (a bad pattern shows as it is, see Format).
    template <class... Args>
    void SetTextFormat(std::string_view pattern, Args&&... args) {
        SetText(Format(pattern, std::forward<Args>(args)...));
    }
    // Sets the text and turns richText off: the text is drawn exactly as given.
    void SetPlainText(std::string value) {
        _richText = false;
        _text = std::move(value);
    }
    // The pictures of <sprite=N> tags, by N.
    const std::vector<Ref<Sprite>>& spriteAsset() const { return _spriteAsset; }
    void SetSpriteAsset(std::vector<Ref<Sprite>> sprites) { _spriteAsset = std::move(sprites); }
    // The sprite tags of the drawn text (none with richText off).
    std::vector<InlineSprite> inlineSprites() const;
    // Canvas units (pixels at scale factor 1).
    float fontSize() const { return _fontSize; }
    void SetFontSize(float size) { _fontSize = size > 0 ? size : 1.0f; }
    TextAnchor alignment() const { return _alignment; }
    void SetAlignment(TextAnchor a) { _alignment = a; }
    bool richText() const { return _richText; }
    void SetRichText(bool value) { _richText = value; }
    bool bold() const { return _bold; }
    void SetBold(bool value) { _bold = value; }
    // False: one line that may run past the rect.
    bool wrap() const { return _wrap; }
    void SetWrap(bool value) { _wrap = value; }

    // The text as drawn (markup removed when richText is on).
    std::string drawnText() const;

    // The size the drawn text needs (canvas units), one line per paragraph: from the installed
    // measurer, else estimated from the font size.
    Vec2 preferredSize() const;
    // Measures `text` at `fontSize`; the desktop backend installs one from its font.
    using Measurer = std::function<Vec2(const std::string& text, float fontSize, bool bold)>;
    static void SetMeasurer(Measurer measurer);
    // The text without its markup; the sprite tags met are added to `sprites` when given.
    static std::string StripRichText(const std::string& text, std::vector<InlineSprite>* sprites = nullptr);

private:
    std::string _text;
    std::vector<Ref<Sprite>> _spriteAsset;
    float _fontSize = 14.0f;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    bool _richText = true;
    bool _bold = false;
    bool _wrap = true;
};

// Clips the graphics below it to its rect (the screen-aligned bounds of its corners), for drawing
// and for hits.
class RectMask2D : public Behaviour {
public:
    RectTransform* rectTransform() const;
};

} // namespace Eng
