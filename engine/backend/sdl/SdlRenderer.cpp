/*
 * Draws a DrawList by building a mesh for the output size, converting it to SDL vertices and going
 * through its commands with clip, texture and blend state. Text commands go to the text drawer,
 * along with the canvas entry they point at. On a software SDL renderer, DrawTriangles offers each
 * quad to DrawAlignedQuad, which turns screen-aligned quads of one colour into fills and copies;
 * what it refuses goes out as geometry. The vertex buffer is kept between frames to reuse its
 * memory, but its content is rebuilt on every draw.
 */
#include "engine/backend/sdl/SdlRenderer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Eng::Sdl {

namespace {
// Clamps, then rounds to nearest: 0.5 gives 127.5 and so 128, and 1.7 gives 255.
Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
} // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer)
    : _renderer(renderer), _textures(renderer), _text(renderer, &_textures) {
    _vertices.reserve(4096);
    SDL_RendererInfo info{};
    // A failed query counts as not software, which sends everything as geometry.
    _software = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

SdlRenderer::~SdlRenderer() = default;

void SdlRenderer::Draw(const DrawList& list) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(_renderer, &w, &h) != 0 || w <= 0 || h <= 0) return;
    _mesh.Build(list, w, h);

    const auto& src = _mesh.vertices();
    auto& verts = _vertices;
    verts.resize(src.size());
    for (size_t i = 0; i < src.size(); ++i) {
        const MeshVertex& v = src[i];
        verts[i] = SDL_Vertex{{v.x, v.y}, {Byte(v.color.r), Byte(v.color.g), Byte(v.color.b), Byte(v.color.a)}, {v.u, v.v}};
    }

    // The loop below starts from `clipped` false, so SDL has to start unclipped too.
    SDL_RenderSetClipRect(_renderer, nullptr);
    const Color bg = _mesh.background();
    SDL_SetRenderDrawColor(_renderer, Byte(bg.r), Byte(bg.g), Byte(bg.b), 255);
    SDL_RenderClear(_renderer);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);

    _triangles = 0;
    bool clipped = false;
    Rect clip;
    for (const MeshCommand& c : _mesh.commands()) {
        // SDL is told only when the clip changes from one command to the next.
        if (c.clipped != clipped || (c.clipped && !(c.clip == clip))) {
            clipped = c.clipped;
            clip = c.clip;
            if (clipped) {
                // SDL clips in whole pixels: x 10.5 with width 20.2 becomes x 10 with width 21. A
                // negative size becomes 0.
                const SDL_Rect r{static_cast<int>(std::floor(clip.x)), static_cast<int>(std::floor(clip.y)),
                                 std::max(0, static_cast<int>(std::ceil(clip.width))),
                                 std::max(0, static_cast<int>(std::ceil(clip.height)))};
                SDL_RenderSetClipRect(_renderer, &r);
            } else {
                SDL_RenderSetClipRect(_renderer, nullptr);
            }
        }
        if (c.kind == MeshCommand::Kind::Text) {
            if (c.canvasIndex < list.canvas.size()) _text.Draw(list.canvas[c.canvasIndex], c.textRect);
            continue;
        }
        if (c.count == 0) continue;
        SDL_Texture* texture = _textures.Get(c);
        // A command that wants a texture but gets none is skipped; drawn without it, it would show
        // as a solid block.
        if (c.texture != MeshTexture::None && !texture) continue;
        // This mode covers untextured drawing; for a textured draw SDL uses the blend mode stored
        // in the texture.
        SDL_SetRenderDrawBlendMode(_renderer, c.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
        DrawTriangles(texture, c.first, c.count);
        _triangles += c.count / 3;
    }
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::DrawTriangles(SDL_Texture* texture, uint32_t first, uint32_t count) {
    // A count that is no multiple of 6 cannot be split into quads and goes out whole.
    if (!_software || count % 6 != 0) {
        SDL_RenderGeometry(_renderer, texture, _vertices.data() + first, static_cast<int>(count), nullptr, 0);
        return;
    }
    // Runs of quads that are not screen-aligned still go out as one call.
    uint32_t runStart = first;
    const uint32_t end = first + count;
    for (uint32_t q = first; q < end; q += 6) {
        if (!DrawAlignedQuad(texture, _vertices.data() + q)) continue;
        if (q > runStart) SDL_RenderGeometry(_renderer, texture, _vertices.data() + runStart, static_cast<int>(q - runStart), nullptr, 0);
        runStart = q + 6;
    }
    if (end > runStart) SDL_RenderGeometry(_renderer, texture, _vertices.data() + runStart, static_cast<int>(end - runStart), nullptr, 0);
}

// A quad of the frame mesh is tl, tr, br, tl, br, bl. True when it was drawn here.
bool SdlRenderer::DrawAlignedQuad(SDL_Texture* texture, const SDL_Vertex* v) {
    const SDL_Vertex &tl = v[0], &tr = v[1], &br = v[2], &bl = v[5];
    // Checks that vertices 3 and 4 repeat tl and br. They are compared exactly, as copied corners
    // are equal to the bit.
    if (v[3].position.x != tl.position.x || v[3].position.y != tl.position.y || v[4].position.x != br.position.x ||
        v[4].position.y != br.position.y)
        return false;
    // Both axes must be aligned and run left to right and top to bottom; an empty or mirrored quad
    // is refused here and stays with the triangles.
    if (tl.position.y != tr.position.y || bl.position.y != br.position.y || tl.position.x != bl.position.x ||
        tr.position.x != br.position.x || tl.position.x >= tr.position.x || tl.position.y >= bl.position.y)
        return false;
    // A fill or copy takes one colour for the whole quad, so a gradient is refused.
    const SDL_Color c = tl.color;
    for (int i = 1; i < 6; ++i)
        if (std::memcmp(&v[i].color, &c, sizeof c) != 0) return false;
    const SDL_FRect dst{tl.position.x, tl.position.y, tr.position.x - tl.position.x, bl.position.y - tl.position.y};
    // Whole pixels, each edge rounded on its own: quads that share an edge meet without a gap
    // or an overlap (the pieces of a rounded panel).
    auto edges = [](float x0, float y0, float x1, float y1) {
        // Edges at 10.4 and 20.6 give 10 to 21, and a neighbour starting at 20.6 starts at 21.
        // Rounding the width of 10.2 to 10 instead would leave a one-pixel gap.
        const int l = static_cast<int>(std::lround(x0)), t = static_cast<int>(std::lround(y0));
        return SDL_Rect{l, t, static_cast<int>(std::lround(x1)) - l, static_cast<int>(std::lround(y1)) - t};
    };
    if (!texture) {
        const SDL_Rect r = edges(dst.x, dst.y, dst.x + dst.w, dst.y + dst.h);
        // A quad too thin to cover a pixel counts as drawn, or the caller would send it again as
        // geometry.
        if (r.w <= 0 || r.h <= 0) return true;
        SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, c.a);
        SDL_RenderFillRect(_renderer, &r);
        return true;
    }
    // A copy needs u to change only along x and v only along y, and neither may be constant.
    if (tl.tex_coord.x == tr.tex_coord.x || tl.tex_coord.y == bl.tex_coord.y || tl.tex_coord.y != tr.tex_coord.y ||
        tl.tex_coord.x != bl.tex_coord.x)
        return false; // turned: triangles
    // Mirrored texture coordinates (corners of rounded panels): the same copy, flipped.
    int flip = SDL_FLIP_NONE;
    float u0 = tl.tex_coord.x, v0 = tl.tex_coord.y, u1 = tr.tex_coord.x, v1 = bl.tex_coord.y;
    // From here u0 < u1 and v0 < v1 hold; the direction lives on in `flip` alone.
    if (u0 > u1) {
        flip |= SDL_FLIP_HORIZONTAL;
        std::swap(u0, u1);
    }
    if (v0 > v1) {
        flip |= SDL_FLIP_VERTICAL;
        std::swap(v0, v1);
    }
    int w = 0, h = 0, outW = 0, outH = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    SDL_GetRendererOutputSize(_renderer, &outW, &outH);
    // Only the part inside the window: SDL would scale the whole quad through a scratch surface
    // as large as the quad when it runs past an edge.
    const float x0 = std::max(dst.x, 0.0f), y0 = std::max(dst.y, 0.0f);
    const float x1 = std::min(dst.x + dst.w, static_cast<float>(outW)), y1 = std::min(dst.y + dst.h, static_cast<float>(outH));
    // Wholly outside the output: nothing to draw, and no reason to fall back to triangles.
    if (x1 <= x0 || y1 <= y0) return true;
    // The visible part in texture space (measured from the far side when flipped).
    const float fx0 = (flip & SDL_FLIP_HORIZONTAL) ? (dst.x + dst.w - x1) / dst.w : (x0 - dst.x) / dst.w;
    const float fx1 = (flip & SDL_FLIP_HORIZONTAL) ? (dst.x + dst.w - x0) / dst.w : (x1 - dst.x) / dst.w;
    const float fy0 = (flip & SDL_FLIP_VERTICAL) ? (dst.y + dst.h - y1) / dst.h : (y0 - dst.y) / dst.h;
    const float fy1 = (flip & SDL_FLIP_VERTICAL) ? (dst.y + dst.h - y0) / dst.h : (y1 - dst.y) / dst.h;
    // A quad at x -20, 100 wide, with u from 0 to 1 and its right edge inside the output, shows
    // its last 80 pixels. Unflipped, that is u 0.2 to 1. Flipped, the hidden left part holds the
    // high end of the texture, so it is u 0 to 0.8.
    const float su0 = u0 + (u1 - u0) * fx0, su1 = u0 + (u1 - u0) * fx1;
    const float sv0 = v0 + (v1 - v0) * fy0, sv1 = v0 + (v1 - v0) * fy1;
    // Whole texels, rounded outwards so partly covered ones are included: u 0.2 to 1 on a 64-wide
    // texture starts at floor(12.8) = 12 and is 52 wide. The clamps keep at least one texel and
    // stay inside the texture.
    const int sx = std::clamp(static_cast<int>(std::floor(su0 * w)), 0, w - 1);
    const int sy = std::clamp(static_cast<int>(std::floor(sv0 * h)), 0, h - 1);
    const SDL_Rect src{sx, sy, std::clamp(static_cast<int>(std::ceil(su1 * w)) - sx, 1, w - sx),
                       std::clamp(static_cast<int>(std::ceil(sv1 * h)) - sy, 1, h - sy)};
    const SDL_Rect visible = edges(x0, y0, x1, y1);
    if (visible.w <= 0 || visible.h <= 0) return true;
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    if (flip == SDL_FLIP_NONE) SDL_RenderCopy(_renderer, texture, &src, &visible);
    else SDL_RenderCopyEx(_renderer, texture, &src, &visible, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
    // The tint is state of the texture itself; left in place, it would colour later draws that use
    // the same texture.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    return true;
}

} // namespace Eng::Sdl
