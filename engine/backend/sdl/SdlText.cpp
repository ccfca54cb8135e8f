#include "engine/backend/sdl/SdlText.h"

#include "engine/log/Log.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace Eng::Sdl {

std::string SdlText::FindFont(bool bold) {
    const char* file = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    for (const char* dir : {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/dejavu/", "/usr/share/fonts/TTF/",
                            "/usr/local/share/fonts/"}) {
        std::error_code ec;
        const std::string path = std::string(dir) + file;
        if (std::filesystem::is_regular_file(path, ec)) return path;
    }
    return {};
}

SdlText::SdlText(SDL_Renderer* renderer) : _renderer(renderer) {
    if (TTF_Init() != 0) { // counted: every start has its quit
        Log::Warning(std::string("Text is off: the font library did not start: ") + TTF_GetError());
        return;
    }
    _ttfStarted = true;
    _regularPath = FindFont(false);
    _boldPath = FindFont(true);
    if (_boldPath.empty()) _boldPath = _regularPath;
    if (_regularPath.empty()) Log::Warning("Text is off: DejaVu Sans was not found (install fonts-dejavu-core)");
}

SdlText::~SdlText() {
    for (auto& l : _labels) SDL_DestroyTexture(l.texture);
    for (auto& [k, f] : _fonts) TTF_CloseFont(f);
    if (_ttfStarted) TTF_Quit();
}

TTF_Font* SdlText::Font(int pixelSize, bool bold) {
    auto it = _fonts.find({pixelSize, bold});
    if (it != _fonts.end()) return it->second;
    if (_fonts.size() >= kMaxFonts) {
        // Sizes come from a small grid; should an animation sweep through many, start over.
        for (auto& l : _labels) SDL_DestroyTexture(l.texture);
        _labels.clear();
        _index.clear();
        for (auto& [k, f] : _fonts) TTF_CloseFont(f);
        _fonts.clear();
    }
    TTF_Font* font = TTF_OpenFont((bold ? _boldPath : _regularPath).c_str(), pixelSize);
    if (!font) return nullptr;
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    _fonts[{pixelSize, bold}] = font;
    return font;
}

const SdlText::Label* SdlText::Get(const CanvasDraw& item, int pixelSize, int wrapWidth) {
    const int column = std::clamp(item.alignment, 0, 8) % 3;
    _key.clear();
    _key.append(item.text);
    _key.push_back('\x1f');
    _key.append(std::to_string(pixelSize));
    _key.push_back(item.bold ? 'b' : 'r');
    _key.append(std::to_string(wrapWidth));
    _key.push_back(static_cast<char>('0' + column));
    auto it = _index.find(_key);
    if (it != _index.end()) {
        _labels.splice(_labels.begin(), _labels, it->second);
        return &*it->second;
    }
    TTF_Font* font = Font(pixelSize, item.bold);
    if (!font) return nullptr;
    TTF_SetFontWrappedAlign(font, column == 0 ? TTF_WRAPPED_ALIGN_LEFT : column == 1 ? TTF_WRAPPED_ALIGN_CENTER : TTF_WRAPPED_ALIGN_RIGHT);
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, item.text.c_str(), SDL_Color{255, 255, 255, 255},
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
    while (_labels.size() > kMaxLabels) {
        SDL_DestroyTexture(_labels.back().texture);
        _index.erase(_labels.back().key);
        _labels.pop_back();
    }
    return &_labels.front();
}

void SdlText::Draw(const CanvasDraw& item, const Rect& rect) {
    if (!available() || item.text.empty() || item.color.a <= 0) return;
    const int pixelSize = std::clamp(static_cast<int>(std::lround(item.fontSize)), 4, 256);
    const int wrapWidth = item.wrap ? std::max(1, static_cast<int>(std::floor(rect.width))) : 0;
    const Label* label = Get(item, pixelSize, wrapWidth);
    if (!label) return;
    const int column = std::clamp(item.alignment, 0, 8) % 3, row = std::clamp(item.alignment, 0, 8) / 3;
    const float fx[3] = {0.0f, 0.5f, 1.0f};
    SDL_FRect dst{rect.x + (rect.width - static_cast<float>(label->width)) * fx[column],
                  rect.y + (rect.height - static_cast<float>(label->height)) * fx[row], static_cast<float>(label->width),
                  static_cast<float>(label->height)};
    dst.x = std::round(dst.x);
    dst.y = std::round(dst.y);
    auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    SDL_SetTextureColorMod(label->texture, byte(item.color.r), byte(item.color.g), byte(item.color.b));
    SDL_SetTextureAlphaMod(label->texture, byte(item.color.a));
    SDL_RenderCopyF(_renderer, label->texture, nullptr, &dst);
}

} // namespace Eng::Sdl
