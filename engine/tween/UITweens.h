#pragma once
// Tweens of canvas components: fades of canvas groups and graphics (images, texts), graphic
// colours, image fills, rect sizes and anchored positions, and a number counter on a text label.
// Each is tied to its component: once the component is destroyed the tween is killed at its next
// update, without touching it. See Tween.h for the timing rules.
#include "engine/tween/Tween.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Eng {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class Text;

namespace Tween {

// The group's alpha (drawing only; hits are not affected).
Tweener DOFade(CanvasGroup& target, float to, float duration);
// The alpha of a graphic's colour (an Image or a Text).
Tweener DOFade(Graphic& target, float to, float duration);
// The whole colour of a graphic.
Tweener DOColor(Graphic& target, Color to, float duration);
// An image's fill amount (drawn with the Filled type); clamped to [0, 1] by the image.
Tweener DOFillAmount(Image& target, float to, float duration);
// The rect's sizeDelta / anchoredPosition.
Tweener DOSizeDelta(RectTransform& target, Vec2 to, float duration, bool snapping = false);
Tweener DOAnchorPos(RectTransform& target, Vec2 to, float duration, bool snapping = false);
// Counts a number from `from` to `to`, rounding to whole numbers, and writes it to the label on
// every update through `format` (the plain number when none).
Tweener DOCounter(Text& target, int64_t from, int64_t to, float duration,
                  std::function<std::string(int64_t)> format = {});

} // namespace Tween
} // namespace Eng
