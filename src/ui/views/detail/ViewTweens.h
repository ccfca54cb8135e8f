#pragma once
// Tweens the view framework plays on canvas groups.
#include "engine/tween/Tween.h"

namespace Eng {
class CanvasGroup;
}

namespace MorvaGames::Core::UINavigator::detail {

// Fades the group's alpha to `to` over `duration`; tied to the group's life.
Eng::Tweener FadeGroup(Eng::CanvasGroup& group, float to, float duration);

} // namespace MorvaGames::Core::UINavigator::detail
