#pragma once
// The look of the menus and dialogs, drawn from shapes (there is no art): one small palette,
// the one font of the game (the renderer's DejaVu Sans), sizes on an 8-pixel grid.
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

#include <string>

namespace Content::UiLook {

// The UI family (olive and brass on a dark field), text, and the danger red.
inline constexpr Eng::Color kPanel = Eng::Color::Hex(0x2B3320);
inline constexpr Eng::Color kPanelEdge = Eng::Color::Hex(0x4A5634);
inline constexpr Eng::Color kAccent = Eng::Color::Hex(0xD9A53A);
inline constexpr Eng::Color kMuted = Eng::Color::Hex(0x5E6552);
inline constexpr Eng::Color kText = Eng::Color::Hex(0xF2EEDC);
inline constexpr Eng::Color kTextDark = Eng::Color::Hex(0x1E2216);
inline constexpr Eng::Color kDanger = Eng::Color::Hex(0xB8402E);
// Backgrounds of whole screens and deep panels, the plain button fill, dim text and the warning
// yellow.
inline constexpr Eng::Color kBackground = Eng::Color::Hex(0x14170F);
inline constexpr Eng::Color kPanelDark = Eng::Color::Hex(0x15181A);
inline constexpr Eng::Color kButton = Eng::Color::Hex(0x4A5A32);
inline constexpr Eng::Color kTextDim = Eng::Color::Hex(0x9C9A8E);
inline constexpr Eng::Color kWarning = Eng::Color::Hex(0xE8C547);
// The dimming shade behind dialogs.
inline constexpr Eng::Color kShade = Eng::Color(0.0f, 0.0f, 0.0f, 0.6f);

// Font sizes, canvas units.
inline constexpr float kTitleSize = 36;
inline constexpr float kBodySize = 28;
inline constexpr float kButtonSize = 28;

// A white rounded panel of `size`, kept for the run (tinted by the image colour).
Eng::Sprite* Panel(Eng::Vec2 size, float corner = 16);
// A white unit rounded panel whose corners stay round at any size (drawn in nine pieces).
Eng::Sprite* Panel();
// A white disc.
Eng::Sprite* Disc();
// A disc of the given colour (icons).
Eng::Sprite* Dot(Eng::Color color);
// A five-pointed star, white.
Eng::Sprite* Star();

// A UI child of `parent` with a RectTransform of `size` at `position` (centre anchors).
Eng::GameObject* Element(const std::string& name, Eng::Transform& parent, Eng::Vec2 size, Eng::Vec2 position = {0, 0});
// A dialog body of `size` on `root`: a canvas group, the edge-coloured frame and the panel face.
void DialogBody(Eng::GameObject& root, Eng::Vec2 size);
// A label filling `size` at `position`, centred.
Eng::Text* Label(const std::string& name, Eng::Transform& parent, Eng::Vec2 size, Eng::Vec2 position,
                 const std::string& text, float fontSize, Eng::Color colour = kText, bool bold = false);
// A rounded button with a centred label; `label` receives the label.
Eng::Button* TextButton(const std::string& name, Eng::Transform& parent, Eng::Vec2 size, Eng::Vec2 position,
                        const std::string& text, Eng::Color fill, Eng::Color textColour, Eng::Text** label);

} // namespace Content::UiLook
