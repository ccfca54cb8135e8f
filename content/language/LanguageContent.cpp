/*
 * Supplies the game's languages from one table: the locales for the localisation settings, and a
 * LanguageManager template whose entries carry an index, a system language and a flag icon. The
 * flags are painted pixel by pixel into small buffers and turned into sprites. Registering sets
 * the locales at once, while the flags are drawn only when the template's builder runs.
 */
#include "content/language/LanguageContent.h"

#include "engine/assets/Assets.h"
#include "engine/l10n/Localization.h"
#include "engine/render/Sprite.h"
#include "src/core/language/LanguageManager.h"
#include "src/game_data/records/CatalogueLoader.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace Content {

namespace {

constexpr int kFlagWidth = 30;
constexpr int kFlagHeight = 20;
constexpr float kFlagPixelsPerUnit = 30; // one unit wide

using Pixels = std::vector<uint32_t>;

// Moves a 0xRRGGBB value up by one byte and sets full alpha, so 0x012169 becomes 0x012169FF.
constexpr uint32_t Rgba(uint32_t rgb) { return (rgb << 8) | 0xFFu; }

Pixels Fill(uint32_t rgba) { return Pixels(static_cast<size_t>(kFlagWidth * kFlagHeight), rgba); }

// Pixels outside the flag are dropped, so a drawing routine cannot write past the buffer.
void Put(Pixels& p, int x, int y, uint32_t rgba) {
    if (x < 0 || y < 0 || x >= kFlagWidth || y >= kFlagHeight) return;
    p[static_cast<size_t>(y * kFlagWidth + x)] = rgba;
}

// Blue field, white and red diagonals, white-edged red cross.
Pixels EnglishFlag() {
    const uint32_t blue = Rgba(0x012169), white = Rgba(0xFFFFFF), red = Rgba(0xC8102E);
    Pixels p = Fill(blue);
    const float slope = static_cast<float>(kFlagHeight) / static_cast<float>(kFlagWidth);
    for (int y = 0; y < kFlagHeight; ++y) {
        for (int x = 0; x < kFlagWidth; ++x) {
            const float cx = static_cast<float>(x) + 0.5f, cy = static_cast<float>(y) + 0.5f;
            // The distance to each diagonal is measured straight up and down, not at right angles
            // to it. Pixel centres are used: at x 0, y 0 the first distance is |0.5 - 0.333| =
            // 0.167, which is under 0.8 and so red.
            const float d1 = std::fabs(cy - cx * slope);
            const float d2 = std::fabs(cy - (static_cast<float>(kFlagHeight) - cx * slope));
            const float d = std::min(d1, d2);
            if (d < 2.0f) Put(p, x, y, d < 0.8f ? red : white);
        }
    }
    // The cross comes after the diagonals because it has to overwrite them. Around column 15 it
    // paints columns 12 to 18, of which 14 to 16 are red.
    const int midX = kFlagWidth / 2, midY = kFlagHeight / 2;
    for (int y = 0; y < kFlagHeight; ++y)
        for (int x = 0; x < kFlagWidth; ++x) {
            const int dx = std::abs(x - midX), dy = std::abs(y - midY);
            if (dx <= 3 || dy <= 3) Put(p, x, y, (dx <= 1 || dy <= 1) ? red : white);
        }
    return p;
}

// Red field with a yellow five-pointed star in the middle.
Pixels VietnameseFlag() {
    const uint32_t red = Rgba(0xDA251D), yellow = Rgba(0xFFFF00);
    Pixels p = Fill(red);
    const float cx = kFlagWidth / 2.0f, cy = kFlagHeight / 2.0f, outer = 7.0f, inner = outer * 0.382f;
    std::array<float, 20> pts{}; // 10 vertices, alternating outer and inner
    for (int i = 0; i < 10; ++i) {
        const float r = (i % 2 == 0) ? outer : inner;
        // Steps of 36 degrees; rows count downwards, so a negative angle points to the top of the
        // image.
        const float a = -1.5707963f + static_cast<float>(i) * 0.6283185f; // first point straight up
        pts[static_cast<size_t>(2 * i)] = cx + r * std::cos(a);
        pts[static_cast<size_t>(2 * i + 1)] = cy + r * std::sin(a);
    }
    for (int y = 0; y < kFlagHeight; ++y)
        for (int x = 0; x < kFlagWidth; ++x) {
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            bool inside = false;
            // Starting j at 9 includes the edge that closes the star from the last vertex to the
            // first.
            for (int i = 0, j = 9; i < 10; j = i++) {
                const float xi = pts[static_cast<size_t>(2 * i)], yi = pts[static_cast<size_t>(2 * i + 1)];
                const float xj = pts[static_cast<size_t>(2 * j)], yj = pts[static_cast<size_t>(2 * j + 1)];
                // Even-odd test: each edge crossed to the right of the pixel flips the result. The
                // first condition also ensures that yi and yj differ, so the division never has a
                // zero divisor.
                if (((yi > py) != (yj > py)) && (px < (xj - xi) * (py - yi) / (yj - yi) + xi)) inside = !inside;
            }
            if (inside) Put(p, x, y, yellow); // rows run top first, so the star points up
        }
    return p;
}

// Blue, white and red vertical bands.
Pixels FrenchFlag() {
    const uint32_t bands[3] = {Rgba(0x0055A4), Rgba(0xFFFFFF), Rgba(0xEF4135)};
    Pixels p = Fill(bands[0]);
    // Integer division gives ten columns per band: x 9 gives 27 / 30 = 0, x 10 gives 1 and x 29
    // gives 2.
    for (int y = 0; y < kFlagHeight; ++y)
        for (int x = 0; x < kFlagWidth; ++x) Put(p, x, y, bands[std::min(2, x * 3 / kFlagWidth)]);
    return p;
}

Eng::Sprite* Flag(const char* name, Pixels (*draw)()) {
    return Eng::Sprite::MakeImage(name, kFlagWidth, kFlagHeight, draw(), kFlagPixelsPerUnit);
}

// The flag is kept as a function, so reading the table for the locales draws nothing.
struct LanguageEntry {
    const char* code;
    const char* name;
    const char* identifier;
    Eng::SystemLanguage language;
    const char* flagName;
    Pixels (*flag)();
};

// The one list both the locales and the manager's entries are made from, so entry i is locale i.
const std::array<LanguageEntry, 3>& Languages() {
    static const std::array<LanguageEntry, 3> list{{
        {"en", "English", "en-US", Eng::SystemLanguage::English, "flag_en", &EnglishFlag},
        {"vi", "Tiếng Việt", "vi-VN", Eng::SystemLanguage::Vietnamese, "flag_vi", &VietnameseFlag},
        {"fr", "Français", "fr-FR", Eng::SystemLanguage::French, "flag_fr", &FrenchFlag},
    }};
    return list;
}

void BuildLanguageManager(Eng::GameObject& root) {
    auto* manager = root.AddComponent<MorvaGames::LanguageManager>();
    int32_t index = 0;
    for (const auto& entry : Languages()) {
        MorvaGames::SystemLanguageData data;
        // The index counts up in table order and so equals the position of the same language in
        // the locale list; reordering one without the other would pair languages wrongly.
        data.index = index++;
        data.language = entry.language;
        data.languageIcon = Flag(entry.flagName, entry.flag);
        manager->languages.push_back(data);
    }
}

} // namespace

void ConfigureLocales() {
    std::vector<Eng::Locale> locales;
    for (const auto& entry : Languages()) locales.push_back({entry.code, entry.name, entry.identifier});
    Eng::LocalizationSettings::SetAvailableLocales(std::move(locales));
    Eng::LocalizationSettings::SetTablesRoot(DefaultContentDataDirectory() / "locales");
}

void RegisterLanguageContent() {
    ConfigureLocales();
    Eng::Assets::RegisterTemplate(kLanguageManagerTemplate, BuildLanguageManager);
}

} // namespace Content
