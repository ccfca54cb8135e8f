#pragma once
// Text through SDL2_ttf with DejaVu Sans (which covers Vietnamese and French). Each distinct
// label (string, pixel size, weight, wrap width, alignment) is rendered once into a white texture
// and tinted when drawn; the cache keeps the most recently used labels up to a bound, and fonts
// per pixel size likewise. A text with pictures in it (<sprite=N>) is laid out here: its text
// runs are measured and drawn one by one, each picture in the line at its place, as tall as the
// line.
#include "engine/render/Renderer.h"

#include <list>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace Eng::Sdl {

class SdlTextures;

class SdlText {
public:
    static constexpr size_t kMaxLabels = 256;
    static constexpr size_t kMaxFonts = 24;

    // `textures` draws the pictures inside texts (none: they are left out, their place kept).
    explicit SdlText(SDL_Renderer* renderer, SdlTextures* textures = nullptr);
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
    // One laid-out piece of a text with pictures: a run of text [begin, end) or a picture.
    struct Piece {
        size_t begin = 0, end = 0;
        const Sprite* sprite = nullptr; // a picture (end == begin)
        float width = 0;                // pixels
        size_t line = 0;
    };
    TTF_Font* Font(int pixelSize, bool bold);
    const Label* Get(std::string_view text, int pixelSize, bool bold, int wrapWidth, int column);
    // Width in pixels of text [begin, end) of `text`, trailing spaces left out when `trim`.
    float Measure(TTF_Font* font, const std::string& text, size_t begin, size_t end, bool trim);
    void DrawWithPictures(const CanvasDraw& item, const Rect& rect, int pixelSize, int wrapWidth);
    void Tint(SDL_Texture* texture, Color color) const;

    SDL_Renderer* _renderer;
    SdlTextures* _textures;
    std::string _regularPath, _boldPath;
    std::map<std::pair<int, bool>, TTF_Font*> _fonts;
    std::list<Label> _labels; // most recently used first
    std::unordered_map<std::string, std::list<Label>::iterator> _index;
    std::string _key; // reused to build look-up keys
    std::string _run; // reused to measure runs
    std::vector<Piece> _pieces;
    std::vector<float> _lineWidths;
    bool _ttfStarted = false;
};

} // namespace Eng::Sdl
