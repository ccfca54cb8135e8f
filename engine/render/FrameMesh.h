#pragma once
// Turns a frame's DrawList into coloured, textured triangles in window pixels (origin top-left,
// y down) plus text requests, in draw order: background, world (through the main camera's
// orthographic projection, dimmed by the global 2D light), point-light glows, then the canvases.
// It is backend-neutral: a backend only resolves the texture of each command and draws the
// triangles. The buffers are reused from frame to frame.
#include "engine/render/Renderer.h"

#include <cstdint>
#include <vector>

namespace Eng {

struct MeshVertex {
    float x = 0, y = 0; // window pixels, origin top-left
    Color color;        // straight alpha, clamped to [0, 1]
    float u = 0, v = 0; // texture coordinates (ignored without texture)
};

// The texture a command samples. Sprite textures are the sprite's shape rasterised with a side
// of `level` pixels (ShapeRaster::Rasterize); the others are shared generated images.
enum class MeshTexture : uint8_t { None = 0, Sprite = 1, Disc = 2, QuarterDisc = 3, Glow = 4 };

struct MeshCommand {
    enum class Kind : uint8_t { Triangles = 0, Text = 1 };
    Kind kind = Kind::Triangles;
    MeshTexture texture = MeshTexture::None;
    const Sprite* sprite = nullptr; // MeshTexture::Sprite
    int level = 0;                  // texture side in pixels (Sprite and Disc)
    bool grayscale = false;         // sample the texture in shades of grey
    bool additive = false;          // added onto what is below (light glows)
    bool clipped = false;
    Rect clip;                   // window pixels, origin top-left
    uint32_t first = 0, count = 0; // Triangles: vertices [first, first + count), three per triangle
    uint32_t canvasIndex = 0;    // Text: the item of DrawList::canvas
    Rect textRect;               // Text: window pixels, origin top-left
};

class FrameMesh {
public:
    // Rebuilds the mesh for a window of `width` x `height` pixels.
    void Build(const DrawList& list, int width, int height);

    const std::vector<MeshVertex>& vertices() const { return _vertices; }
    const std::vector<MeshCommand>& commands() const { return _commands; }
    // The colour the window is cleared to (the camera's background under the light).
    Color background() const { return _background; }
    // World units to pixels of the last build's camera (0 without a camera).
    float pixelsPerUnit() const { return _pixelsPerUnit; }

private:
    struct Quad {
        Vec2 p[4]; // bottom-left, top-left, top-right, bottom-right in window pixels
    };
    void BuildWorld(const DrawList& list);
    void BuildCanvas(const DrawList& list);
    Vec2 ToScreen(Vec3 world) const;

    // Draws `sprite` over `q` (the window quad of its bounds), limited to the part [s0, s1] x
    // [t0, t1] of it (0..1 from the bottom-left).
    void EmitShape(const Sprite* sprite, const Quad& q, Color color, bool gray, float s0 = 0, float t0 = 0,
                   float s1 = 1, float t1 = 1);
    void EmitRounded(const Quad& q, float radiusPx, Color color);
    void EmitRadial(const Sprite* sprite, const Quad& q, Color color, bool gray, float amount, int origin);
    void EmitStrip(const StripDraw& strip, bool headFirst);
    // One quad of the part [s0, s1] x [t0, t1] of `q` with texture coordinates of the same part
    // (or of `uv` when given: bl, tl, tr, br).
    void PushQuad(const Quad& q, float s0, float t0, float s1, float t1, Color color, const Vec2* uv = nullptr);
    void PushVertex(Vec2 p, Color c, Vec2 uv);
    void Begin(MeshTexture texture, const Sprite* sprite = nullptr, int level = 0, bool gray = false, bool additive = false);
    void EndTriangles();

    std::vector<MeshVertex> _vertices;
    std::vector<MeshCommand> _commands;
    std::vector<std::pair<DrawList::ItemKind, size_t>> _order;
    std::vector<Vec2> _stripPoints;
    std::vector<float> _stripLength;
    MeshCommand _current;
    bool _clipped = false;
    Rect _clip;
    Color _background;
    Color _light = Color::white();
    int _width = 0, _height = 0;
    Vec3 _camPos;
    Quat _camInverse;
    float _halfW = 1, _halfH = 1, _pixelsPerUnit = 0;
};

} // namespace Eng
