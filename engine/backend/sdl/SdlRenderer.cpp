#include "engine/backend/sdl/SdlRenderer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

namespace Eng::Sdl {

namespace {
Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
} // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer)
    : _renderer(renderer), _textures(renderer), _text(renderer) {
    _vertices.reserve(4096);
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

    SDL_RenderSetClipRect(_renderer, nullptr);
    const Color bg = _mesh.background();
    SDL_SetRenderDrawColor(_renderer, Byte(bg.r), Byte(bg.g), Byte(bg.b), 255);
    SDL_RenderClear(_renderer);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);

    _triangles = 0;
    bool clipped = false;
    Rect clip;
    for (const MeshCommand& c : _mesh.commands()) {
        if (c.clipped != clipped || (c.clipped && !(c.clip == clip))) {
            clipped = c.clipped;
            clip = c.clip;
            if (clipped) {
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
        if (c.texture != MeshTexture::None && !texture) continue;
        SDL_SetRenderDrawBlendMode(_renderer, c.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(_renderer, texture, verts.data() + c.first, static_cast<int>(c.count), nullptr, 0);
        _triangles += c.count / 3;
    }
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
}

} // namespace Eng::Sdl
