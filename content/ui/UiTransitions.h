#pragma once
// The transition assets of the menus and dialogs, one instance of each for the run. Every asset
// sets every field: the declared scales of (0, 0, 0) would leave a view invisible.
#include "src/ui/views/AnimationTransition.h"

#include <memory>

namespace Content::UiTransitions {

using Transition = std::shared_ptr<MorvaGames::Core::UINavigator::AnimationTransition>;

// Dialogs: grow in from 0.8 while fading in; shrink back to 0.8 while fading out.
Transition PopIn();
Transition PopOut();
// Screens: slide in from the right, out to the left, back in from the left, out to the right.
Transition SlideInFromRight();
Transition SlideOutToLeft();
Transition SlideInFromLeft();
Transition SlideOutToRight();

} // namespace Content::UiTransitions
