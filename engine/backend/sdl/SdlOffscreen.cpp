/*
 * Lets the engine's SDL renderer draw into a memory surface and copies the pixels out on request.
 * Surface, software renderer and SdlRenderer are built in that order, each on the one before, and
 * released in reverse.
 */
#include "engine/backend/sdl/SdlOffscreen.h"

#include "engine/backend/sdl/SdlSurface.h"

#include <stdexcept>
#include <string>

namespace Eng::Sdl {

SdlOffscreen::SdlOffscreen(int width, int height) {
    _surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA8888);
    if (!_surface) throw std::runtime_error(std::string("SdlOffscreen: no surface: ") + SDL_GetError());
    _sdlRenderer = SDL_CreateSoftwareRenderer(_surface);
    if (!_sdlRenderer) {
        // The destructor does not run when a constructor throws, so the surface is freed here.
        SDL_FreeSurface(_surface);
        throw std::runtime_error(std::string("SdlOffscreen: no software renderer: ") + SDL_GetError());
    }
    _renderer = std::make_shared<SdlRenderer>(_sdlRenderer);
}

SdlOffscreen::~SdlOffscreen() {
    _renderer.reset(); // its textures go before the SDL renderer
    SDL_DestroyRenderer(_sdlRenderer);
    SDL_FreeSurface(_surface);
}

RasterImage SdlOffscreen::Capture() const {
    RasterImage image;
    std::string error;
    CaptureRenderer(_sdlRenderer, image, error);
    return image;
}

} // namespace Eng::Sdl
