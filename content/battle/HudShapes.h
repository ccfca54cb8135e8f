#pragma once
// The small shape builders of the battle screen and its dialogs: anchored elements, rounded or
// round images, glyph pieces and the round buttons of the screen's right column.
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

#include <string>

namespace Content::HudShapes {

// Canvas units (1920 x 1080 reference): the round buttons of the right column and the margin.
inline constexpr float kRoundButton = 88;
inline constexpr float kMargin = 24;

// Stretches `go` over its parent.
void Stretch(Eng::GameObject& go);
// A UI child anchored at `anchor` of its parent (0..1), `size` units, offset `at`.
Eng::GameObject* Anchored(const std::string& name, Eng::Transform& parent, Eng::Vec2 anchor, Eng::Vec2 size, Eng::Vec2 at);
// An image of `sprite` in `color` on `go`; a ray-cast target when `hit`.
Eng::Image* Fill(Eng::GameObject& go, Eng::Sprite* sprite, Eng::Color color, bool hit);
// A piece of a glyph centred at `at` and turned by `angle` degrees (not a ray-cast target).
Eng::Image* Shape(const std::string& name, Eng::Transform& parent, Eng::Vec2 size, Eng::Vec2 at, Eng::Sprite* sprite,
                  Eng::Color color, float angle = 0);
// A round dark button of the right column with its edge, anchored at the parent's upper right
// corner; the caller draws the glyph.
Eng::Button* RoundButton(const std::string& name, Eng::Transform& parent, Eng::Vec2 at);

} // namespace Content::HudShapes
