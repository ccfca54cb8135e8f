#pragma once
// Text through SDL2_ttf with DejaVu Sans (which covers Vietnamese and French). Each distinct
// label (string, pixel size, weight, wrap width, alignment) is rendered once into a white texture
// and tinted when drawn; the cache keeps the most recently used labels up to a bound, and fonts
// per pixel size likewise.
#include "engine/render/Renderer.h"

#include <list>
#include <map>
#include <string>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace Eng::Sdl {

class SdlText {
public:
    static constexpr size_t kMaxLabels = 256;
    static constexpr size_t kMaxFonts = 24;

    explicit SdlText(SDL_Renderer* renderer);
    ~SdlText();
    SdlText(const SdlText&) = delete;
    SdlText& operator=(const SdlText&) = delete;

    // False when no font file could be opened (text is then not drawn).
    bool available() const { return !_regularPath.empty(); }
    // Draws `item` (a text item) in `rect` (window pixels, origin top-left).
    void Draw(const CanvasDraw& item, const Rect& rect);
    size_t cachedLabels() const { return _labels.size(); }

    // The font files looked for, first found first used.
    static std::string FindFont(bool bold);

private:
    struct Label {
        std::string key;
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
    };
    TTF_Font* Font(int pixelSize, bool bold);
    const Label* Get(const CanvasDraw& item, int pixelSize, int wrapWidth);

    SDL_Renderer* _renderer;
    std::string _regularPath, _boldPath;
    std::map<std::pair<int, bool>, TTF_Font*> _fonts;
    std::list<Label> _labels; // most recently used first
    std::unordered_map<std::string, std::list<Label>::iterator> _index;
    std::string _key; // reused to build look-up keys
    bool _ttfStarted = false;
};

} // namespace Eng::Sdl
