/*
 * Builds generated sprites that live for the whole run, and holds the table of sorting layer
 * names. Each Make function fills in the fields its shape uses and passes the sprite to Keep,
 * whose static list owns it, so callers can hold the raw pointer. For Polygon and Lines the size
 * is derived from bounds(), so shape, points and line width must be set before it is called. A
 * mutex guards the sprite list; the layer table has no lock.
 */
#include "engine/render/Sprite.h"

#include <algorithm>
#include <mutex>

namespace Eng {
namespace {

// Built on first use, so a sprite can be made while the statics of other files are still being
// initialised.
std::mutex& KeptMutex() {
    static std::mutex m;
    return m;
}
std::vector<std::shared_ptr<Sprite>>& Kept() {
    static std::vector<std::shared_ptr<Sprite>> kept;
    return kept;
}

// Grows the box by `pad` on all four sides: (0, 0) and (2, 1) with pad 0.5 give (-0.5, -0.5) to
// (2.5, 1.5). No points give a default Rect, as front() needs an element.
Rect PointBounds(const std::vector<Vec2>& points, float pad) {
    if (points.empty()) return Rect{};
    Vec2 lo = points.front(), hi = points.front();
    for (Vec2 p : points) {
        lo = Vec2::Min(lo, p);
        hi = Vec2::Max(hi, p);
    }
    return Rect::MinMaxRect(lo.x - pad, lo.y - pad, hi.x + pad, hi.y + pad);
}

std::vector<std::string>& LayerNames() {
    static std::vector<std::string> names{"Default"};
    return names;
}

} // namespace

Rect Sprite::bounds() const {
    switch (shape) {
    case SpriteShape::Polygon: return PointBounds(points, 0);
    case SpriteShape::Lines: return PointBounds(points, lineWidth * 0.5f);
    // The pivot is the origin: size 2 x 4 with pivot (0.5, 0) spans x -1 to 1 and y 0 to 4.
    default: return Rect(-pivot.x * size.x, -pivot.y * size.y, size.x, size.y);
    }
}

Sprite* Sprite::Keep(std::shared_ptr<Sprite> sprite) {
    // Read before the move below, which leaves `sprite` empty.
    Sprite* raw = sprite.get();
    if (!raw) return nullptr;
    std::lock_guard lock(KeptMutex());
    Kept().push_back(std::move(sprite));
    return raw;
}

Sprite* Sprite::MakeRect(std::string name, Vec2 size, Color color, Vec2 pivot) {
    auto s = std::make_shared<Sprite>(std::move(name));
    s->shape = SpriteShape::Rect;
    s->size = size;
    s->color = color;
    s->pivot = pivot;
    return Keep(std::move(s));
}

Sprite* Sprite::MakeRoundedRect(std::string name, Vec2 size, float cornerRadius, Color color, Vec2 pivot) {
    auto s = std::make_shared<Sprite>(std::move(name));
    s->shape = SpriteShape::RoundedRect;
    s->size = size;
    // At most half the shorter side, so opposite corners cannot overlap: radius 3 on a 4 x 2
    // sprite becomes 1.
    s->cornerRadius = std::clamp(cornerRadius, 0.0f, std::min(size.x, size.y) * 0.5f);
    s->color = color;
    s->pivot = pivot;
    return Keep(std::move(s));
}

Sprite* Sprite::MakeCircle(std::string name, float diameter, Color color) {
    auto s = std::make_shared<Sprite>(std::move(name));
    s->shape = SpriteShape::Circle;
    s->size = Vec2{diameter, diameter};
    s->color = color;
    return Keep(std::move(s));
}

Sprite* Sprite::MakePolygon(std::string name, std::vector<Vec2> points, Color color) {
    auto s = std::make_shared<Sprite>(std::move(name));
    s->shape = SpriteShape::Polygon;
    s->points = std::move(points);
    s->size = s->bounds().size();
    s->color = color;
    return Keep(std::move(s));
}

Sprite* Sprite::MakeLines(std::string name, std::vector<Vec2> segmentEnds, float lineWidth, Color color) {
    auto s = std::make_shared<Sprite>(std::move(name));
    s->shape = SpriteShape::Lines;
    s->points = std::move(segmentEnds);
    if (s->points.size() % 2 != 0) s->points.pop_back(); // an unpaired end draws nothing
    s->lineWidth = lineWidth;
    // Includes half the line width on every side: a horizontal segment 2 long and 0.1 wide gives
    // 2.1 x 0.1.
    s->size = s->bounds().size();
    s->color = color;
    return Keep(std::move(s));
}

Sprite* Sprite::MakeImage(std::string name, int width, int height, std::vector<uint32_t> pixels, float pixelsPerUnit) {
    auto s = std::make_shared<Sprite>(std::move(name));
    s->shape = SpriteShape::Image;
    s->imageWidth = std::max(0, width);
    s->imageHeight = std::max(0, height);
    s->pixels = std::move(pixels);
    // Also cuts a buffer that is too long. The casts come before the multiplication, so the
    // product is not computed in int.
    s->pixels.resize(static_cast<size_t>(s->imageWidth) * static_cast<size_t>(s->imageHeight), 0u);
    s->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
    s->size = Vec2{static_cast<float>(s->imageWidth), static_cast<float>(s->imageHeight)} / s->pixelsPerUnit;
    return Keep(std::move(s));
}

void SortingLayers::Define(std::vector<std::string> names) {
    // A list that names "Default" keeps its place, so layers listed before it get lower values:
    // {"Back", "Default"} gives 0 and 1.
    if (std::find(names.begin(), names.end(), "Default") == names.end()) names.insert(names.begin(), "Default");
    LayerNames() = std::move(names);
}

// The value is the index in the table; of duplicate names the first one counts.
int SortingLayers::ValueOf(std::string_view name) {
    const auto& names = LayerNames();
    int fallback = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) return static_cast<int>(i);
        if (names[i] == "Default") fallback = static_cast<int>(i);
    }
    return fallback;
}

const std::vector<std::string>& SortingLayers::names() { return LayerNames(); }

} // namespace Eng
