#pragma once
// Moving pixels between RasterImage and SDL: textures, window captures and PNG files.
#include "engine/render/ShapeRaster.h"

#include <string>

struct SDL_Renderer;
struct SDL_Texture;

namespace Eng::Sdl {

// A linear-filtered, alpha-blended texture of the image; nullptr when SDL refuses.
SDL_Texture* TextureFromImage(SDL_Renderer* renderer, const RasterImage& image);
// What the renderer has drawn so far (before it presents). False with `error` set on failure.
bool CaptureRenderer(SDL_Renderer* renderer, RasterImage& out, std::string& error);
// Writes the image as a PNG file. False with `error` set on failure.
bool SavePng(const RasterImage& image, const std::string& path, std::string& error);
// Reads a PNG file. False with `error` set on failure.
bool LoadPng(const std::string& path, RasterImage& out, std::string& error);

} // namespace Eng::Sdl
