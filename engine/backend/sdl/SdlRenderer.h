#pragma once
// The engine's Renderer on an SDL_Renderer (a window's, or a software renderer on a surface): it
// builds the frame mesh from the draw list and draws it with SDL_RenderGeometry, textures from
// the shape cache and text through SDL2_ttf. It does not present: the caller does, after any
// capture. Buffers and caches are kept between frames.
#include "engine/backend/sdl/SdlText.h"
#include "engine/backend/sdl/SdlTextures.h"
#include "engine/render/FrameMesh.h"

#include <SDL2/SDL.h>

#include <vector>

namespace Eng::Sdl {

class SdlRenderer : public Renderer {
public:
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer() override;

    void Draw(const DrawList& list) override;

    SDL_Renderer* sdlRenderer() const { return _renderer; }
    const FrameMesh& mesh() const { return _mesh; }
    const SdlText& text() const { return _text; }
    const SdlTextures& textures() const { return _textures; }
    // Triangles drawn in the last frame.
    size_t trianglesDrawn() const { return _triangles; }

private:
    // Draws vertices [first, first + count) of a command: screen-aligned quads through the
    // renderer's copy and fill paths (SDL's software triangles are slow for large areas), the
    // rest as triangles.
    void DrawTriangles(SDL_Texture* texture, uint32_t first, uint32_t count);
    bool DrawAlignedQuad(SDL_Texture* texture, const SDL_Vertex* v);

    SDL_Renderer* _renderer;
    bool _software = false;
    FrameMesh _mesh;
    SdlTextures _textures;
    SdlText _text;
    std::vector<SDL_Vertex> _vertices;
    size_t _triangles = 0;
};

} // namespace Eng::Sdl
