#pragma once
// Textures of the frame mesh's commands: sprite shapes rasterised once per (sprite, size level,
// grey) and the shared disc, quarter-disc and glow images. Least recently used textures are freed
// beyond a bound.
#include "engine/render/FrameMesh.h"

#include <cstdint>
#include <list>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;

namespace Eng::Sdl {

class SdlTextures {
public:
    static constexpr size_t kMaxTextures = 512;

    explicit SdlTextures(SDL_Renderer* renderer) : _renderer(renderer) {}
    ~SdlTextures();
    SdlTextures(const SdlTextures&) = delete;
    SdlTextures& operator=(const SdlTextures&) = delete;

    // The texture a command samples; nullptr for MeshTexture::None (or when SDL refuses one).
    SDL_Texture* Get(const MeshCommand& command);
    size_t size() const { return _entries.size(); }

private:
    struct Entry {
        uint64_t key;
        SDL_Texture* texture;
    };
    SDL_Texture* Create(const MeshCommand& command);

    SDL_Renderer* _renderer;
    std::list<Entry> _entries; // most recently used first
    std::unordered_map<uint64_t, std::list<Entry>::iterator> _index;
};

} // namespace Eng::Sdl
