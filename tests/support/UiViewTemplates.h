#pragma once
// Tiny view templates for the overlay and dialog tests: transitions with exact durations.
#include "src/ui/views/AnimationTransition.h"

#include <memory>

namespace UiTesting {

// A fade between two alphas at scale 1 over `duration`, centred.
inline std::shared_ptr<MorvaGames::Core::UINavigator::AnimationTransition> Fade(float from, float to, float duration) {
    auto t = std::make_shared<MorvaGames::Core::UINavigator::AnimationTransition>();
    t->duration = duration;
    t->alphaBefore = from;
    t->alphaAfter = to;
    t->scaleBefore = {1, 1, 1};
    t->scaleAfter = {1, 1, 1};
    t->ease = Eng::Ease::Linear;
    return t;
}

} // namespace UiTesting
