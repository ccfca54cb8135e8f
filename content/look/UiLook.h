#pragma once
// The UI's look: one palette (olive and brass on dark slate, red for danger), rounded panels and
// a few glyphs, all drawn from shapes. Sizes are on an 8-pixel grid of the 1920 x 1080 layout.
#include "engine/math/Color.h"
#include "engine/render/Sprite.h"

namespace Content::UiLook {

inline constexpr Eng::Color kBackground = Eng::Color::Hex(0x14170F);
inline constexpr Eng::Color kPanel = Eng::Color::Hex(0x1E2326);
inline constexpr Eng::Color kPanelDark = Eng::Color::Hex(0x15181A);
inline constexpr Eng::Color kButton = Eng::Color::Hex(0x4A5A32);
inline constexpr Eng::Color kAccent = Eng::Color::Hex(0xD9A53A); // brass
inline constexpr Eng::Color kText = Eng::Color::Hex(0xECE6D6);
inline constexpr Eng::Color kTextDim = Eng::Color::Hex(0x9C9A8E);
inline constexpr Eng::Color kDanger = Eng::Color::Hex(0xD9483B);
inline constexpr Eng::Color kWarning = Eng::Color::Hex(0xE8C547);

// A white rounded panel (tinted by the image colour); its corners stay round at any size.
Eng::Sprite* Panel();
// A white disc.
Eng::Sprite* Disc();
// A disc of the given colour (icons).
Eng::Sprite* Dot(Eng::Color color);
// A five-pointed star, white.
Eng::Sprite* Star();

} // namespace Content::UiLook
