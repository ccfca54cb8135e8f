#pragma once
// Sprites: there is no art, so a sprite is a generated shape (or a small generated image) with
// a size in world units, a pivot and a colour. The renderer draws the shape tinted by the
// renderer's colour.
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vec.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Eng {

enum class SpriteShape {
    Rect = 0,
    RoundedRect = 1,
    Circle = 2,  // an ellipse filling `size`
    Polygon = 3, // `points`, a closed outline filled
    Lines = 4,   // `points` taken in pairs: one segment per pair, `lineWidth` wide
    Image = 5    // `pixels`, stretched over `size`
};

class Sprite : public Object {
public:
    Sprite() = default;
    explicit Sprite(std::string name) : Object(std::move(name)) {}

    SpriteShape shape = SpriteShape::Rect;
    Vec2 size{1, 1};        // world units (UI: size * pixelsPerUnit pixels)
    Vec2 pivot{0.5f, 0.5f}; // normalised; (0, 0) is the bottom-left corner
    Color color = Color::white();
    float cornerRadius = 0; // RoundedRect, world units
    // Polygon and Lines vertices, in world units relative to the pivot point.
    std::vector<Vec2> points;
    float lineWidth = 0.05f;
    float pixelsPerUnit = 100;
    // Image: imageWidth x imageHeight pixels, 0xRRGGBBAA, top row first.
    int imageWidth = 0;
    int imageHeight = 0;
    std::vector<uint32_t> pixels;

    // The rectangle the shape covers, relative to the pivot point.
    Rect bounds() const;
    // Size in pixels when drawn at its native size on a canvas.
    Vec2 pixelSize() const { return size * pixelsPerUnit; }

    // ---- generated sprites; each is kept for the whole run (Refs to it stay valid) ----
    static Sprite* Keep(std::shared_ptr<Sprite> sprite);
    static Sprite* MakeRect(std::string name, Vec2 size, Color color = Color::white(), Vec2 pivot = {0.5f, 0.5f});
    static Sprite* MakeRoundedRect(std::string name, Vec2 size, float cornerRadius, Color color = Color::white(),
                                   Vec2 pivot = {0.5f, 0.5f});
    static Sprite* MakeCircle(std::string name, float diameter, Color color = Color::white());
    static Sprite* MakePolygon(std::string name, std::vector<Vec2> points, Color color = Color::white());
    static Sprite* MakeLines(std::string name, std::vector<Vec2> segmentEnds, float lineWidth,
                             Color color = Color::white());
    // `pixels` must hold width * height values; a short buffer is padded with transparent pixels.
    static Sprite* MakeImage(std::string name, int width, int height, std::vector<uint32_t> pixels,
                             float pixelsPerUnit = 100);
};

// Named sorting layers, drawn in the order they are defined. "Default" always exists; an unknown
// name sorts as "Default". The table is shared by the whole run.
class SortingLayers {
public:
    // Replaces the table; "Default" is put first when the list lacks it.
    static void Define(std::vector<std::string> names);
    static int ValueOf(std::string_view name);
    static const std::vector<std::string>& names();
};

} // namespace Eng
