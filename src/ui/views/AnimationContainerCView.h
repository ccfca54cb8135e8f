#pragma once
#include "src/ui/views/AnimationTransition.h"

#include <memory>

namespace MorvaGames::Core::UINavigator {

// The four screen transitions of a screen view; an empty slot refers to no asset.
struct AnimationContainerCView {
    std::shared_ptr<AnimationTransition> PushEnterAnimation;
    std::shared_ptr<AnimationTransition> PushExitAnimation;
    std::shared_ptr<AnimationTransition> PopEnterAnimation;
    std::shared_ptr<AnimationTransition> PopExitAnimation;
};

} // namespace MorvaGames::Core::UINavigator
