#pragma once
// The look of the dialogs, toasts, tooltips and item rows: one UI palette, sizes on an 8-unit
// grid, shapes generated in code, and the small builders the templates share.
#include "src/ui/views/AnimationTransition.h"

#include "engine/math/Color.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UI.h"

#include <memory>
#include <string>

namespace Content::WidgetLook {

inline constexpr Eng::Color kPanel = Eng::Color::Hex(0x1F2A33);      // dialog body
inline constexpr Eng::Color kPanelEdge = Eng::Color::Hex(0x3A4A57);  // frames, counter well
inline constexpr Eng::Color kAccent = Eng::Color::Hex(0xE0A43A);     // confirm, highlights
inline constexpr Eng::Color kDanger = Eng::Color::Hex(0xB8372E);     // the red toast, warnings
inline constexpr Eng::Color kText = Eng::Color::Hex(0xF2EEE4);
inline constexpr Eng::Color kTextDim = Eng::Color::Hex(0xA9B3BA);
inline constexpr Eng::Color kShade{0, 0, 0, 0.6f};

inline constexpr float kTitleSize = 40;
inline constexpr float kBodySize = 32;
inline constexpr float kSmallSize = 24;

// Show and hide transitions (every field set; shared for the run).
std::shared_ptr<MorvaGames::Core::UINavigator::AnimationTransition> PopIn();
std::shared_ptr<MorvaGames::Core::UINavigator::AnimationTransition> PopOut();
std::shared_ptr<MorvaGames::Core::UINavigator::AnimationTransition> ToastIn();
std::shared_ptr<MorvaGames::Core::UINavigator::AnimationTransition> ToastOut();

// A white rounded panel sprite (tinted by the image colour).
Eng::Sprite* Rounded(Eng::Vec2 size, float corner);

// A child UI object of `size` at `at` (anchored at the parent's centre).
Eng::GameObject* Child(Eng::Transform& parent, const std::string& name, Eng::Vec2 at, Eng::Vec2 size);
// A rounded panel image on `go`.
Eng::Image* PanelImage(Eng::GameObject& go, Eng::Color color, float corner = 16);
// A label filling `go`.
Eng::Text* Label(Eng::GameObject& go, float size, Eng::Color color, Eng::TextAnchor anchor = Eng::TextAnchor::MiddleCenter);
// A label that shows an entry of "common_table" in the selected language.
Eng::Text* LocalisedLabel(Eng::GameObject& go, const std::string& key, float size, Eng::Color color);
// A button with a rounded image and a label child; returns the button.
Eng::Button* ButtonWithLabel(Eng::Transform& parent, const std::string& name, Eng::Vec2 at, Eng::Vec2 size,
                             Eng::Color color, Eng::Text** label);

} // namespace Content::WidgetLook
