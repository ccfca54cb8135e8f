/*
 * Turns sprite shapes and a few fixed masks into small pixel grids on the CPU. The vector shapes
 * first become a grid of coverage values from 0 to 1, row 0 at the top, which is then written as
 * white pixels with the coverage in alpha. Image sprites skip that step and keep their own
 * colours. Pixels are packed with red in the top byte and alpha in the lowest. The functions share
 * no state, so a result depends on the arguments alone.
 */
#include "engine/render/ShapeRaster.h"

#include <algorithm>
#include <cmath>

namespace Eng::ShapeRaster {

namespace {

// Sample lines per pixel row in FillPolygon: vertical coverage moves in quarters, while horizontal
// coverage is exact.
constexpr int kSubRows = 4;

// Rounds to the nearest alpha step, so 0.5 gives 128; coverage outside 0..1 is clamped first.
uint32_t White(float coverage) {
    const auto a = static_cast<uint32_t>(std::lround(std::clamp(coverage, 0.0f, 1.0f) * 255.0f));
    return 0xFFFFFF00u | a;
}

// `coverage` must hold at least w * h values, row by row.
RasterImage FromCoverage(int w, int h, const std::vector<float>& coverage) {
    RasterImage img{w, h, std::vector<uint32_t>(static_cast<size_t>(w) * static_cast<size_t>(h))};
    for (size_t i = 0; i < img.pixels.size(); ++i) img.pixels[i] = White(coverage[i]);
    return img;
}

// Adds the coverage of the span [x0, x1) on one sub-row to the row's pixels.
void AddSpan(float* row, int width, float x0, float x1, float weight) {
    x0 = std::max(x0, 0.0f);
    x1 = std::min(x1, static_cast<float>(width));
    if (x1 <= x0) return;
    // The ceil minus one keeps a span ending exactly on a pixel border out of the next pixel, so
    // x1 == width never writes past the row. With x0 = 1.25, x1 = 3.5 and weight 0.25, pixel 1
    // gains 0.1875, pixel 2 gains 0.25 and pixel 3 gains 0.125.
    const int i0 = static_cast<int>(x0), i1 = static_cast<int>(std::ceil(x1)) - 1;
    if (i0 == i1) {
        row[i0] += (x1 - x0) * weight;
        return;
    }
    row[i0] += (static_cast<float>(i0 + 1) - x0) * weight;
    for (int i = i0 + 1; i < i1; ++i) row[i] += weight;
    row[i1] += (x1 - static_cast<float>(i1)) * weight;
}

// Distance-based coverage of an ellipse filling the grid, sampled 4 x 4 per pixel.
std::vector<float> EllipseCoverage(int w, int h) {
    std::vector<float> cov(static_cast<size_t>(w) * static_cast<size_t>(h), 0.0f);
    const float cx = w * 0.5f, cy = h * 0.5f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int inside = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    // Dividing by the half extents turns the ellipse into a unit circle, so one
                    // test serves any aspect ratio.
                    const float px = (x + (sx + 0.5f) / 4.0f - cx) / cx;
                    const float py = (y + (sy + 0.5f) / 4.0f - cy) / cy;
                    if (px * px + py * py <= 1.0f) ++inside;
                }
            cov[static_cast<size_t>(y * w + x)] = inside / 16.0f;
        }
    return cov;
}

// The corners of a segment `width` wide from a to b.
std::vector<Vec2> SegmentQuad(Vec2 a, Vec2 b, float width) {
    Vec2 d = b - a;
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    // Coinciding ends have no direction; a fixed one avoids dividing by zero.
    if (len < 1e-6f) d = {1, 0};
    else d = d / len;
    // Half the width along the normal: from (0,0) to (4,0) with width 2, n is (0,1) and the
    // corners are (0,1), (4,1), (4,-1), (0,-1).
    const Vec2 n{-d.y * width * 0.5f, d.x * width * 0.5f};
    return {a + n, b + n, b - n, a - n};
}

} // namespace

// Smallest power of two from 16 to 1024 that covers the requested size: 100 gives 128, 16 or less
// gives 16, and anything above 1024 stays at 1024.
int LevelFor(float screenPixels) {
    int side = 16;
    while (side < 1024 && static_cast<float>(side) < screenPixels) side *= 2;
    return side;
}

// Scanline fill with the non-zero winding rule, so the direction of the points does not matter and
// self-overlaps stay filled. The outline closes itself from the last point to the first. Coverage
// is added to what the buffer already holds, so a reused buffer must be zeroed first.
void FillPolygon(std::vector<float>& coverage, int width, int height, const std::vector<Vec2>& points) {
    coverage.resize(static_cast<size_t>(width) * static_cast<size_t>(height), 0.0f);
    const size_t n = points.size();
    if (n < 3 || width <= 0 || height <= 0) return;
    struct Crossing {
        float x;
        int winding;
    };
    std::vector<Crossing> crossings;
    for (int y = 0; y < height; ++y) {
        float* row = &coverage[static_cast<size_t>(y) * static_cast<size_t>(width)];
        for (int s = 0; s < kSubRows; ++s) {
            const float sy = static_cast<float>(y) + (static_cast<float>(s) + 0.5f) / kSubRows;
            crossings.clear();
            for (size_t i = 0, j = n - 1; i < n; j = i++) {
                const Vec2 a = points[j], b = points[i];
                // The half-open test counts a vertex lying on the sample line once for an outline
                // passing through it. It also skips horizontal edges, which keeps the division
                // below from being by zero.
                if ((a.y <= sy) == (b.y <= sy)) continue;
                const float t = (sy - a.y) / (b.y - a.y);
                crossings.push_back({a.x + t * (b.x - a.x), b.y > a.y ? 1 : -1});
            }
            std::sort(crossings.begin(), crossings.end(), [](const Crossing& p, const Crossing& q) { return p.x < q.x; });
            int wind = 0;
            for (size_t k = 0; k + 1 < crossings.size(); ++k) {
                wind += crossings[k].winding;
                // A span between neighbouring crossings is inside while the running winding is not
                // zero; four fully covered sub-rows add up to 1.
                if (wind != 0) AddSpan(row, width, crossings[k].x, crossings[k + 1].x, 1.0f / kSubRows);
            }
        }
    }
    // Overlap with coverage already in the buffer can push a pixel above 1.
    for (auto& c : coverage) c = std::min(c, 1.0f);
}

RasterImage Rasterize(const Sprite& sprite, int side) {
    const Rect b = sprite.bounds();
    side = std::clamp(side, 1, 4096);
    const float longer = std::max(b.width, b.height);
    // Written as a negation so that a NaN size is caught too; such a sprite becomes one
    // transparent pixel.
    if (!(longer > 0)) return RasterImage{1, 1, {0u}};
    // The longer edge gets `side` pixels and the other follows the aspect: bounds of 2 x 1 at side
    // 64 give 64 x 32. A very thin shape still keeps one pixel.
    const float scale = static_cast<float>(side) / longer; // pixels per world unit
    const int w = std::max(1, static_cast<int>(std::lround(b.width * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(b.height * scale)));
    // Shape point (pivot-relative, y up) to grid (y down).
    auto toGrid = [&](Vec2 p) { return Vec2{(p.x - b.x) * scale, (b.yMax() - p.y) * scale}; };

    switch (sprite.shape) {
    case SpriteShape::Circle: return FromCoverage(w, h, EllipseCoverage(w, h));
    case SpriteShape::Polygon: {
        std::vector<Vec2> pts;
        pts.reserve(sprite.points.size());
        for (Vec2 p : sprite.points) pts.push_back(toGrid(p));
        std::vector<float> cov;
        FillPolygon(cov, w, h, pts);
        return FromCoverage(w, h, cov);
    }
    case SpriteShape::Lines: {
        std::vector<float> total(static_cast<size_t>(w) * static_cast<size_t>(h), 0.0f), one;
        // Points are taken in pairs, each pair a separate segment; an odd last point is ignored.
        for (size_t i = 0; i + 1 < sprite.points.size(); i += 2) {
            // The quad is built before the conversion to the grid because lineWidth is in the
            // units of the points.
            auto quad = SegmentQuad(sprite.points[i], sprite.points[i + 1], sprite.lineWidth);
            for (auto& p : quad) p = toGrid(p);
            one.assign(total.size(), 0.0f);
            FillPolygon(one, w, h, quad);
            // Taking the maximum instead of the sum keeps soft edges soft where segments overlap:
            // two coverages of 0.5 stay 0.5.
            for (size_t k = 0; k < total.size(); ++k) total[k] = std::max(total[k], one[k]);
        }
        return FromCoverage(w, h, total);
    }
    case SpriteShape::RoundedRect: {
        const float r = sprite.cornerRadius * scale;
        std::vector<float> cov(static_cast<size_t>(w) * static_cast<size_t>(h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                int inside = 0;
                for (int sy = 0; sy < 4; ++sy)
                    for (int sx = 0; sx < 4; ++sx) {
                        const float px = x + (sx + 0.5f) / 4.0f, py = y + (sy + 0.5f) / 4.0f;
                        // Distance beyond the rectangle inset by r, zero inside it, so only the
                        // corners are rounded. With r = 8, the point (2, 2) gives 6 and 6, and 72
                        // > 64 is outside; (2, 32) gives 6 and 0, which is inside.
                        const float dx = std::max({r - px, px - (w - r), 0.0f});
                        const float dy = std::max({r - py, py - (h - r), 0.0f});
                        if (dx * dx + dy * dy <= r * r) ++inside;
                    }
                cov[static_cast<size_t>(y * w + x)] = inside / 16.0f;
            }
        return FromCoverage(w, h, cov);
    }
    case SpriteShape::Image: {
        RasterImage img{w, h, std::vector<uint32_t>(static_cast<size_t>(w) * static_cast<size_t>(h), 0u)};
        if (sprite.imageWidth <= 0 || sprite.imageHeight <= 0) return img;
        // Enlarging: the pixels as they are (the backend filters them when it scales).
        if (w >= sprite.imageWidth && h >= sprite.imageHeight)
            return RasterImage{sprite.imageWidth, sprite.imageHeight, sprite.pixels};
        // Box filter when shrinking, nearest source texel otherwise (the backend filters).
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Integer bounds split the source without gaps: 100 texels over 30 pixels start as
                // 0..3, 3..6, 6..10, ends excluded. The minimum of one texel matters when one axis
                // shrinks while the other grows.
                const int sx0 = x * sprite.imageWidth / w, sx1 = std::max(sx0 + 1, (x + 1) * sprite.imageWidth / w);
                const int sy0 = y * sprite.imageHeight / h, sy1 = std::max(sy0 + 1, (y + 1) * sprite.imageHeight / h);
                double r = 0, g = 0, bl = 0, a = 0;
                int count = 0;
                for (int sy = sy0; sy < sy1; ++sy)
                    for (int sx = sx0; sx < sx1; ++sx) {
                        const uint32_t p = sprite.pixels[static_cast<size_t>(sy * sprite.imageWidth + sx)];
                        const double pa = (p & 0xFF) / 255.0;
                        // Colours are weighted by alpha so transparent texels do not bleed in:
                        // opaque red averaged with transparent black stays full red at alpha 128.
                        r += ((p >> 24) & 0xFF) * pa;
                        g += ((p >> 16) & 0xFF) * pa;
                        bl += ((p >> 8) & 0xFF) * pa;
                        a += pa;
                        ++count;
                    }
                uint32_t out = 0;
                // A fully transparent box has no weight to divide by and stays 0.
                if (a > 0) {
                    out = (static_cast<uint32_t>(std::lround(r / a)) << 24) | (static_cast<uint32_t>(std::lround(g / a)) << 16) |
                          (static_cast<uint32_t>(std::lround(bl / a)) << 8) |
                          static_cast<uint32_t>(std::lround(a / count * 255.0));
                }
                img.pixels[static_cast<size_t>(y * w + x)] = out;
            }
        return img;
    }
    case SpriteShape::Rect:
    default: return RasterImage{w, h, std::vector<uint32_t>(static_cast<size_t>(w) * static_cast<size_t>(h), 0xFFFFFFFFu)};
    }
}

RasterImage Disc(int side) {
    side = std::max(1, side);
    return FromCoverage(side, side, EllipseCoverage(side, side));
}

// A quarter circle centred on the bottom-left corner of the grid, its radius the full side.
RasterImage QuarterDisc(int side) {
    side = std::max(1, side);
    std::vector<float> cov(static_cast<size_t>(side) * static_cast<size_t>(side));
    const float r = static_cast<float>(side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            int inside = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    const float px = x + (sx + 0.5f) / 4.0f;
                    const float py = r - (y + (sy + 0.5f) / 4.0f); // distance from the bottom edge
                    if (px * px + py * py <= r * r) ++inside;
                }
            cov[static_cast<size_t>(y * side + x)] = inside / 16.0f;
        }
    return FromCoverage(side, side, cov);
}

RasterImage Glow(int side) {
    side = std::max(1, side);
    std::vector<float> cov(static_cast<size_t>(side) * static_cast<size_t>(side));
    const float c = side * 0.5f;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const float d = std::hypot(x + 0.5f - c, y + 0.5f - c) / c;
            const float t = std::clamp(1.0f - d, 0.0f, 1.0f);
            // Smoothstep falloff from 1 at the centre to 0 at the rim, flat at both ends; halfway
            // out it is 0.5. The corners lie beyond the rim and clamp to 0.
            cov[static_cast<size_t>(y * side + x)] = t * t * (3.0f - 2.0f * t);
        }
    return FromCoverage(side, side, cov);
}

// Works in place and leaves alpha untouched, so the outline of the picture is kept.
void ToGrayscale(RasterImage& image) {
    for (auto& p : image.pixels) {
        const float r = ((p >> 24) & 0xFF) / 255.0f, g = ((p >> 16) & 0xFF) / 255.0f, b = ((p >> 8) & 0xFF) / 255.0f;
        const auto v = static_cast<uint32_t>(std::lround(Color(r, g, b).grayscale() * 255.0f));
        p = (v << 24) | (v << 16) | (v << 8) | (p & 0xFF);
    }
}

} // namespace Eng::ShapeRaster
