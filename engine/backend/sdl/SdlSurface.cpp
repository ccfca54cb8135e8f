/*
 * Converts between RasterImage, whose 32-bit pixels lie row after row without gaps, and SDL
 * textures, surfaces and PNG files. Pixels cross over as SDL_PIXELFORMAT_RGBA8888 throughout, with
 * red in the top byte of each uint32_t and alpha in the lowest, so no channel is reordered by
 * hand. The functions share no state, and the caller owns what they return.
 */
#include "engine/backend/sdl/SdlSurface.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

namespace Eng::Sdl {

SDL_Texture* TextureFromImage(SDL_Renderer* renderer, const RasterImage& image) {
    if (image.width <= 0 || image.height <= 0) return nullptr;
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STATIC, image.width, image.height);
    if (!texture) return nullptr;
    SDL_UpdateTexture(texture, nullptr, image.pixels.data(), image.width * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
}

bool CaptureRenderer(SDL_Renderer* renderer, RasterImage& out, std::string& error) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
        error = SDL_GetError();
        return false;
    }
    out.width = w;
    out.height = h;
    // The buffer must have its full size before the read, which writes h rows of w * 4 bytes
    // straight into it.
    out.pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0u);
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA8888, out.pixels.data(), w * 4) != 0) {
        error = SDL_GetError();
        return false;
    }
    // Alpha is the lowest byte, so 0x11223300 becomes 0x112233FF.
    for (auto& p : out.pixels) p |= 0xFFu; // the window is opaque
    return true;
}

bool SavePng(const RasterImage& image, const std::string& path, std::string& error) {
    // The surface borrows the image's pixels instead of copying them, so the image must outlive
    // it, and freeing it leaves them alone. The cast only satisfies SDL's signature: saving reads
    // the pixels.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(image.pixels.data()), image.width,
                                                              image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA8888);
    if (!surface) {
        error = SDL_GetError();
        return false;
    }
    const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok) error = IMG_GetError();
    SDL_FreeSurface(surface);
    return ok;
}

bool LoadPng(const std::string& path, RasterImage& out, std::string& error) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        error = IMG_GetError();
        return false;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA8888, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        error = SDL_GetError();
        return false;
    }
    out.width = rgba->w;
    out.height = rgba->h;
    out.pixels.resize(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h));
    for (int y = 0; y < rgba->h; ++y) {
        // SDL may pad its rows, so each source row is found through the pitch, while the output
        // stays tight: pixel (x, y) lands at y * w + x.
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch);
        std::copy(row, row + rgba->w, out.pixels.begin() + static_cast<long>(y) * rgba->w);
    }
    SDL_FreeSurface(rgba);
    return true;
}

} // namespace Eng::Sdl
