#pragma once
#include "src/ui/views/AnimationTransition.h"

#include <memory>

namespace MorvaGames::Core::UINavigator {

// The show and hide transitions of an element view; an empty slot refers to no asset.
struct AnimationContainerEView {
    std::shared_ptr<AnimationTransition> ShowAnimation;
    std::shared_ptr<AnimationTransition> HideAnimation;
};

} // namespace MorvaGames::Core::UINavigator
