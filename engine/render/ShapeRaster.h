#pragma once
// Anti-aliased rasterising of the generated sprite shapes into small RGBA images, which a drawing
// backend turns into textures once and reuses. Shapes come out white with coverage in alpha (the
// draw colour tints them); Image sprites keep their own pixels.
#include "engine/render/Sprite.h"

#include <cstdint>
#include <vector>

namespace Eng {

// Straight-alpha pixels, 0xRRGGBBAA, top row first.
struct RasterImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

namespace ShapeRaster {

// Texture side (a power of two, 16..1024) for a shape that covers `screenPixels` on screen.
int LevelFor(float screenPixels);

// The sprite over its bounds() with the longer side `side` pixels (Polygon, Lines, Circle,
// RoundedRect and Rect come out white; Image is resampled from its pixels).
RasterImage Rasterize(const Sprite& sprite, int side);

// A filled disc of `side` x `side` pixels.
RasterImage Disc(int side);
// A quarter disc: full coverage at the bottom-left corner, the arc through the top-left and
// bottom-right corners (the corners of rounded panels are built from it).
RasterImage QuarterDisc(int side);
// A soft radial glow: alpha 1 at the centre falling smoothly to 0 at the edge.
RasterImage Glow(int side);

// Coverage in [0, 1] of a closed polygon (non-zero winding) over a `width` x `height` grid, in
// grid units with y down; 4 sub-rows per pixel row, exact horizontal coverage.
void FillPolygon(std::vector<float>& coverage, int width, int height, const std::vector<Vec2>& points);

// Shades of grey of the same brightness, alpha kept.
void ToGrayscale(RasterImage& image);

} // namespace ShapeRaster
} // namespace Eng
