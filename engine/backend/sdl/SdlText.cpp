/*
 * Turns a text item into textured rectangles. Draw settles pixel size and wrap width, then either
 * draws the text as one cached label or, when it holds pictures, passes it to DrawWithPictures,
 * which breaks the lines itself. Both take labels from Get, which finds them through _index in the
 * recency list _labels and renders missing ones with a font from Font. Labels are stored white and
 * coloured by Tint just before each copy. The key, run, piece and line-width buffers are reused
 * between calls, so calls on one object must not overlap.
 */
#include "engine/backend/sdl/SdlText.h"

#include "engine/backend/sdl/SdlTextures.h"
#include "engine/log/Log.h"
#include "engine/render/ShapeRaster.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>

namespace Eng::Sdl {

std::string SdlText::FindFont(bool bold) {
    const char* file = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    for (const char* dir : {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/dejavu/", "/usr/share/fonts/TTF/",
                            "/usr/local/share/fonts/"}) {
        // The error_code overload reports a missing directory as false instead of throwing, so the
        // search goes on to the next one.
        std::error_code ec;
        const std::string path = std::string(dir) + file;
        if (std::filesystem::is_regular_file(path, ec)) return path;
    }
    return {};
}

SdlText::SdlText(SDL_Renderer* renderer, SdlTextures* textures) : _renderer(renderer), _textures(textures) {
    if (TTF_Init() != 0) { // counted: every start has its quit
        Log::Warning(std::string("Text is off: the font library did not start: ") + TTF_GetError());
        // Leaving here keeps _regularPath empty, which makes available() false, and _ttfStarted
        // false, so the destructor skips TTF_Quit.
        return;
    }
    _ttfStarted = true;
    _regularPath = FindFont(false);
    _boldPath = FindFont(true);
    // Without a bold file, bold text is drawn in the regular face rather than dropped.
    if (_boldPath.empty()) _boldPath = _regularPath;
    if (_regularPath.empty()) Log::Warning("Text is off: DejaVu Sans was not found (install fonts-dejavu-core)");
}

SdlText::~SdlText() {
    for (auto& l : _labels) SDL_DestroyTexture(l.texture);
    // Fonts must be closed while the library is still running, so this comes before TTF_Quit.
    for (auto& [k, f] : _fonts) TTF_CloseFont(f);
    if (_ttfStarted) TTF_Quit();
}

TTF_Font* SdlText::Font(int pixelSize, bool bold) {
    auto it = _fonts.find({pixelSize, bold});
    if (it != _fonts.end()) return it->second;
    // A full font cache is emptied together with all labels, so a Label pointer from Get must not
    // be kept across a call that may open a new font.
    if (_fonts.size() >= kMaxFonts) {
        // Sizes come from a small grid; should an animation sweep through many, start over.
        for (auto& l : _labels) SDL_DestroyTexture(l.texture);
        _labels.clear();
        _index.clear();
        for (auto& [k, f] : _fonts) TTF_CloseFont(f);
        _fonts.clear();
    }
    TTF_Font* font = TTF_OpenFont((bold ? _boldPath : _regularPath).c_str(), pixelSize);
    // A failed open is not remembered, so the next request tries the file again.
    if (!font) return nullptr;
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    _fonts[{pixelSize, bold}] = font;
    return font;
}

// Returns the label from the cache or renders it, and null when the font, surface or texture
// cannot be made. The pointer belongs to the cache: use it before the next call to Get, which may
// evict it.
const SdlText::Label* SdlText::Get(std::string_view text, int pixelSize, bool bold, int wrapWidth, int column) {
    // The key holds everything that changes the rendered pixels, but not the colour. "Hi" at 16
    // pixels, bold, wrapped at 200 and centred gives "Hi", the separator, then "16b2001"; the
    // column is one digit, so the end reads only one way.
    _key.clear();
    _key.append(text);
    _key.push_back('\x1f');
    _key.append(std::to_string(pixelSize));
    _key.push_back(bold ? 'b' : 'r');
    _key.append(std::to_string(wrapWidth));
    _key.push_back(static_cast<char>('0' + column));
    auto it = _index.find(_key);
    if (it != _index.end()) {
        // Splicing moves the list node without invalidating iterators, so the entry in _index
        // stays right.
        _labels.splice(_labels.begin(), _labels, it->second);
        return &*it->second;
    }
    TTF_Font* font = Font(pixelSize, bold);
    if (!font) return nullptr;
    const std::string copy(text); // the font library wants it ended with a zero
    // Alignment is a setting of the font, which labels of different columns share, so it is set
    // again before each render.
    TTF_SetFontWrappedAlign(font, column == 0 ? TTF_WRAPPED_ALIGN_LEFT : column == 1 ? TTF_WRAPPED_ALIGN_CENTER : TTF_WRAPPED_ALIGN_RIGHT);
    // A wrap width of 0 makes the library break only at newlines.
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, copy.c_str(), SDL_Color{255, 255, 255, 255},
                                                          static_cast<Uint32>(std::max(0, wrapWidth)));
    if (!surface) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(_renderer, surface);
    Label label{_key, texture, surface->w, surface->h};
    SDL_FreeSurface(surface);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    _labels.push_front(std::move(label));
    _index[_labels.front().key] = _labels.begin();
    // The new label is at the front and the bound is above zero, so it is not evicted itself. The
    // texture and key are read from the last node before that node is removed.
    while (_labels.size() > kMaxLabels) {
        SDL_DestroyTexture(_labels.back().texture);
        _index.erase(_labels.back().key);
        _labels.pop_back();
    }
    return &_labels.front();
}

// Sets the texture's colour and alpha multipliers, which stay on it until changed. Components are
// clamped and then rounded: 0.5 gives 127.5 and so 128, and 1.7 gives 255.
void SdlText::Tint(SDL_Texture* texture, Color color) const {
    auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    SDL_SetTextureColorMod(texture, byte(color.r), byte(color.g), byte(color.b));
    SDL_SetTextureAlphaMod(texture, byte(color.a));
}

void SdlText::Draw(const CanvasDraw& item, const Rect& rect) {
    if (!available() || item.color.a <= 0) return;
    const bool pictures = std::any_of(item.inlineSprites.begin(), item.inlineSprites.end(),
                                      [](const CanvasInlineSprite& s) { return s.sprite.get() != nullptr; });
    if (item.text.empty() && !pictures) return;
    const int pixelSize = std::clamp(static_cast<int>(std::lround(item.fontSize)), 4, 256);
    // 0 means no wrapping, so a wrapped text in a very narrow rect gets at least 1: a width of 0.4
    // floors to 0 and is raised to 1.
    const int wrapWidth = item.wrap ? std::max(1, static_cast<int>(std::floor(rect.width))) : 0;
    if (pictures) {
        DrawWithPictures(item, rect, pixelSize, wrapWidth);
        return;
    }
    // Alignment counts through a 3 by 3 grid, row by row from the top left: 5 gives column 2 and
    // row 1, the right edge at middle height.
    const int column = std::clamp(item.alignment, 0, 8) % 3, row = std::clamp(item.alignment, 0, 8) / 3;
    const Label* label = Get(item.text, pixelSize, item.bold, wrapWidth, column);
    if (!label) return;
    const float fx[3] = {0.0f, 0.5f, 1.0f};
    // The factor shares out the free space: a 40 wide label centred in a rect at x 10 and 100 wide
    // starts at 10 + 60 * 0.5 = 40. A label larger than the rect makes the space negative and
    // sticks out by the same rule.
    SDL_FRect dst{rect.x + (rect.width - static_cast<float>(label->width)) * fx[column],
                  rect.y + (rect.height - static_cast<float>(label->height)) * fx[row], static_cast<float>(label->width),
                  static_cast<float>(label->height)};
    // With linear filtering a fractional position would blur the glyphs, so the label is put on
    // whole pixels.
    dst.x = std::round(dst.x);
    dst.y = std::round(dst.y);
    Tint(label->texture, item.color);
    SDL_RenderCopyF(_renderer, label->texture, nullptr, &dst);
}

// An empty range, or one the font library cannot measure, counts as width 0.
float SdlText::Measure(TTF_Font* font, const std::string& text, size_t begin, size_t end, bool trim) {
    if (trim)
        while (end > begin && text[end - 1] == ' ') --end;
    if (end <= begin) return 0;
    _run.assign(text, begin, end - begin);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, _run.c_str(), &w, &h) != 0) return 0;
    return static_cast<float>(w);
}

// Works in passes: split the text into pieces and assign lines, join neighbouring words into runs,
// measure each run and sum the line widths, then draw line by line. Alignment needs the finished
// widths, so nothing can be drawn earlier.
void SdlText::DrawWithPictures(const CanvasDraw& item, const Rect& rect, int pixelSize, int wrapWidth) {
    TTF_Font* font = Font(pixelSize, item.bold);
    if (!font) return;
    const std::string& text = item.text;
    const float lineSkip = static_cast<float>(TTF_FontLineSkip(font));
    const float boxHeight = static_cast<float>(TTF_FontHeight(font)); // a picture is as tall as the text
    const float limit = wrapWidth > 0 ? static_cast<float>(wrapWidth) : std::numeric_limits<float>::infinity();

    // Words (each with the spaces after it) and pictures, filled into lines.
    _pieces.clear();
    size_t line = 0;
    float x = 0;
    bool lineEmpty = true;
    // Whether a piece fits is judged by its width without trailing spaces, but x advances by the
    // full width. With a limit of 100 and x at 60, a word 40 wide, 45 with its space, still fits
    // and leaves x at 105. The first piece of a line is placed even when too wide, so a long word
    // overflows instead of leaving an empty line.
    auto place = [&](Piece piece, float fitWidth) {
        if (!lineEmpty && x + fitWidth > limit) {
            ++line;
            x = 0;
        }
        piece.line = line;
        x += piece.width;
        lineEmpty = false;
        _pieces.push_back(piece);
    };
    size_t pos = 0;
    for (size_t k = 0; k <= item.inlineSprites.size(); ++k) {
        // Text is consumed up to each picture's offset, cut to the text's length. Pictures at the
        // same offset find no text between them and follow each other directly; the extra last
        // round takes the remaining text.
        const size_t stop = k < item.inlineSprites.size() ? std::min(item.inlineSprites[k].offset, text.size()) : text.size();
        while (pos < stop) {
            if (text[pos] == '\n') {
                ++line;
                x = 0;
                lineEmpty = true;
                ++pos;
                continue;
            }
            // The character here is not a newline, so one of the two loops moves at least one step
            // and the outer loop ends. Leading spaces form a piece of their own.
            size_t end = pos;
            while (end < stop && text[end] != ' ' && text[end] != '\n') ++end;
            while (end < stop && text[end] == ' ') ++end;
            Piece word{pos, end};
            word.width = Measure(font, text, pos, end, false);
            place(word, Measure(font, text, pos, end, true));
            pos = end;
        }
        if (k == item.inlineSprites.size()) break;
        const Sprite* sprite = item.inlineSprites[k].sprite.get();
        if (!sprite) continue; // no picture at that index: nothing is drawn, no room is kept
        const Rect b = sprite->bounds();
        Piece picture{pos, pos, sprite};
        // The width follows the sprite's proportions, and bounds without height give a square.
        picture.width = b.height > 0 ? boxHeight * b.width / b.height : boxHeight;
        place(picture, picture.width);
    }

    // Words next to each other on a line become one run, measured whole; a line's last run
    // leaves out its trailing spaces.
    size_t kept = 0;
    // Compacts in place: kept never passes i, so no unread piece is overwritten. "a b" starts as
    // [0, 2) and [2, 3) and becomes [0, 3), while a picture or a line change between two words
    // keeps them apart.
    for (size_t i = 0; i < _pieces.size(); ++i) {
        if (kept > 0 && !_pieces[i].sprite && !_pieces[kept - 1].sprite && _pieces[kept - 1].line == _pieces[i].line &&
            _pieces[kept - 1].end == _pieces[i].begin) {
            _pieces[kept - 1].end = _pieces[i].end;
            continue;
        }
        _pieces[kept++] = _pieces[i];
    }
    _pieces.resize(kept);
    // The last line index is line, hence line + 1 entries; a blank line keeps width 0.
    _lineWidths.assign(line + 1, 0.0f);
    for (size_t i = 0; i < _pieces.size(); ++i) {
        Piece& p = _pieces[i];
        if (!p.sprite) {
            const bool last = i + 1 == _pieces.size() || _pieces[i + 1].line != p.line;
            if (last)
                while (p.end > p.begin && text[p.end - 1] == ' ') --p.end;
            p.width = Measure(font, text, p.begin, p.end, false);
        }
        _lineWidths[p.line] += p.width;
    }

    const int column = std::clamp(item.alignment, 0, 8) % 3, row = std::clamp(item.alignment, 0, 8) / 3;
    const float fx[3] = {0.0f, 0.5f, 1.0f};
    // Each line but the last adds a line skip, and the last adds the font height: three lines with
    // skip 20 and height 18 take 58.
    const float height = static_cast<float>(line) * lineSkip + boxHeight;
    float y = std::round(rect.y + (rect.height - height) * fx[row]);
    size_t i = 0;
    for (size_t l = 0; l <= line; ++l, y += lineSkip) {
        float px = rect.x + (rect.width - _lineWidths[l]) * fx[column];
        // Pieces are stored in line order, so i simply carries on from line to line, and a blank
        // line draws nothing.
        for (; i < _pieces.size() && _pieces[i].line == l; ++i) {
            const Piece& p = _pieces[i];
            if (p.sprite) {
                MeshCommand shape;
                shape.texture = MeshTexture::Sprite;
                shape.sprite = p.sprite;
                shape.level = ShapeRaster::LevelFor(std::max(p.width, boxHeight));
                if (SDL_Texture* texture = _textures ? _textures->Get(shape) : nullptr) {
                    const SDL_FRect dst{std::round(px), y, p.width, boxHeight};
                    // A picture keeps its sprite's own colour and takes only the opacity from the
                    // text.
                    Tint(texture, p.sprite->color.WithAlpha(p.sprite->color.a * item.color.a));
                    SDL_RenderCopyF(_renderer, texture, nullptr, &dst);
                    Tint(texture, Color::white()); // the texture is shared with the frame mesh
                }
            } else if (p.end > p.begin) {
                // The line is already broken, so the run is rendered without wrapping and
                // left-aligned; equal runs then share one label wherever they stand.
                if (const Label* label = Get(std::string_view(text).substr(p.begin, p.end - p.begin), pixelSize, item.bold, 0, 0)) {
                    const SDL_FRect dst{std::round(px), y, static_cast<float>(label->width), static_cast<float>(label->height)};
                    Tint(label->texture, item.color);
                    SDL_RenderCopyF(_renderer, label->texture, nullptr, &dst);
                }
            }
            // The position advances unrounded, and rounding happens only at each copy, so errors
            // do not add up along the line.
            px += p.width;
        }
    }
}

} // namespace Eng::Sdl
