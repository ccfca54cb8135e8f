#pragma once
// The look of the dialogs, toasts, tooltips and item rows: one UI palette, sizes on an 8-unit
// grid, shapes generated in code, and the small builders the templates share.
#include "content/ui/UiLook.h"
#include "content/ui/UiTransitions.h"
#include "src/ui/views/AnimationTransition.h"

#include "engine/math/Color.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UI.h"

#include <memory>
#include <string>

namespace Content::WidgetLook {

// The menus' palette and type sizes (UiLook), and a dimmer text for secondary lines.
using UiLook::kAccent;
using UiLook::kDanger;
using UiLook::kPanel;
using UiLook::kPanelEdge;
using UiLook::kShade;
using UiLook::kText;
inline constexpr Eng::Color kTextDim{kText.r, kText.g, kText.b, 0.75f};

inline constexpr float kTitleSize = UiLook::kTitleSize;
inline constexpr float kBodySize = UiLook::kBodySize;
inline constexpr float kSmallSize = 24;

// The dialogs' show and hide transitions (UiTransitions), and the toasts' (every field set;
// shared for the run).
using UiTransitions::PopIn;
using UiTransitions::PopOut;
std::shared_ptr<MorvaGames::Core::UINavigator::AnimationTransition> ToastIn();
std::shared_ptr<MorvaGames::Core::UINavigator::AnimationTransition> ToastOut();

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
