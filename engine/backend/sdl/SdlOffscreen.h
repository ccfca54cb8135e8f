#pragma once
// A window-less drawing target: SDL's software renderer on a surface of a fixed size, with the
// engine's SDL renderer on top (benchmarks, captures without a display).
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/render/ShapeRaster.h"

#include <memory>

namespace Eng::Sdl {

class SdlOffscreen {
public:
    // Throws std::runtime_error when SDL cannot make the surface or the renderer.
    SdlOffscreen(int width, int height);
    ~SdlOffscreen();
    SdlOffscreen(const SdlOffscreen&) = delete;
    SdlOffscreen& operator=(const SdlOffscreen&) = delete;

    // The renderer to install in the engine's render module.
    const std::shared_ptr<SdlRenderer>& renderer() const { return _renderer; }
    // What has been drawn so far.
    RasterImage Capture() const;

private:
    SDL_Surface* _surface = nullptr;
    SDL_Renderer* _sdlRenderer = nullptr;
    std::shared_ptr<SdlRenderer> _renderer;
};

} // namespace Eng::Sdl
