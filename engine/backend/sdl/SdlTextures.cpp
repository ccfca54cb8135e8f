/*
 * Finds or builds the SDL texture for a mesh command. KeyOf packs the command into a number, Get
 * looks it up in _index, whose iterators point into the recency list _entries, and on a miss
 * Create rasterises the image and uploads it. The cache owns its textures, so a returned pointer
 * lasts only until eviction or destruction.
 */
#include "engine/backend/sdl/SdlTextures.h"

#include "engine/backend/sdl/SdlSurface.h"
#include "engine/render/ShapeRaster.h"

#include <SDL2/SDL.h>

namespace Eng::Sdl {

namespace {
uint64_t KeyOf(const MeshCommand& c) {
    // The cast to 32 bits stops a negative id from spreading its sign into the fields above: -1
    // becomes 0xFFFFFFFF. The level sits in bits 40 to 54, grey in bit 55 and the texture kind
    // from bit 56.
    const uint64_t id = c.sprite ? static_cast<uint32_t>(c.sprite->GetInstanceID()) : 0u;
    return (static_cast<uint64_t>(c.texture) << 56) | (static_cast<uint64_t>(c.grayscale) << 55) |
           (static_cast<uint64_t>(c.level & 0x7FFF) << 40) | id;
}
} // namespace

SdlTextures::~SdlTextures() {
    for (auto& e : _entries) SDL_DestroyTexture(e.texture);
}

SDL_Texture* SdlTextures::Get(const MeshCommand& command) {
    if (command.texture == MeshTexture::None) return nullptr;
    if (command.texture == MeshTexture::Sprite && !command.sprite) return nullptr;
    const uint64_t key = KeyOf(command);
    auto it = _index.find(key);
    if (it != _index.end()) {
        _entries.splice(_entries.begin(), _entries, it->second);
        return it->second->texture;
    }
    SDL_Texture* texture = Create(command);
    // A failure is not cached, so the next request tries again.
    if (!texture) return nullptr;
    _entries.push_front({key, texture});
    _index[key] = _entries.begin();
    // The entry just added is at the front, so eviction from the back cannot reach it.
    while (_entries.size() > kMaxTextures) {
        SDL_DestroyTexture(_entries.back().texture);
        _index.erase(_entries.back().key);
        _entries.pop_back();
    }
    return texture;
}

SDL_Texture* SdlTextures::Create(const MeshCommand& c) {
    RasterImage image;
    switch (c.texture) {
    case MeshTexture::Sprite:
        image = ShapeRaster::Rasterize(*c.sprite, c.level);
        if (c.grayscale) ShapeRaster::ToGrayscale(image);
        break;
    case MeshTexture::Disc: image = ShapeRaster::Disc(c.level); break;
    case MeshTexture::QuarterDisc: image = ShapeRaster::QuarterDisc(c.level); break;
    case MeshTexture::Glow: image = ShapeRaster::Glow(c.level); break;
    case MeshTexture::None: return nullptr;
    }
    SDL_Texture* texture = TextureFromImage(_renderer, image);
    if (texture && c.additive) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_ADD);
    return texture;
}

} // namespace Eng::Sdl
