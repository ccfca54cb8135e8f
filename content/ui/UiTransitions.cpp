/*
 * Supplies the animations with which dialogs and screens come and go. Each function describes its
 * motion in a Spec, has Make turn it into an asset on the first call and returns that same shared
 * pointer from then on. A change made through one view's pointer therefore reaches every view that
 * uses the asset.
 */
#include "content/ui/UiTransitions.h"

namespace Content::UiTransitions {

namespace {
using MorvaGames::Core::UINavigator::AnimationTransition;
using Place = AnimationTransition::PositionTransitionEnum;

// Filled by position in the calls below, so the order of the fields matters: swapping two floats
// would still compile.
struct Spec {
    float duration;
    float alphaBefore, alphaAfter;
    float scaleBefore, scaleAfter;
    Place before, after;
    Eng::Ease ease;
};

// Spreads each single scale over all three axes, so 0.8 becomes (0.8, 0.8, 0.8), and sets both
// offsets to zero.
Transition Make(const Spec& s) {
    auto t = std::make_shared<AnimationTransition>();
    t->SetName("ui_transition");
    t->duration = s.duration;
    t->alphaBefore = s.alphaBefore;
    t->alphaAfter = s.alphaAfter;
    t->scaleBefore = {s.scaleBefore, s.scaleBefore, s.scaleBefore};
    t->scaleAfter = {s.scaleAfter, s.scaleAfter, s.scaleAfter};
    t->positionBefore = s.before;
    t->positionAfter = s.after;
    t->offsetBefore = {0, 0, 0};
    t->offsetAfter = {0, 0, 0};
    t->ease = s.ease;
    return t;
}

// Screens slide in a quarter of a second at full opacity and size.
constexpr float kSlide = 0.25f;
} // namespace

Transition PopIn() {
    // OutBack runs a little past full size before it settles.
    static Transition t = Make({0.2f, 0, 1, 0.8f, 1, Place::CENTER, Place::CENTER, Eng::Ease::OutBack});
    return t;
}
Transition PopOut() {
    static Transition t = Make({0.15f, 1, 0, 1, 0.8f, Place::CENTER, Place::CENTER, Eng::Ease::InQuad});
    return t;
}
Transition SlideInFromRight() {
    static Transition t = Make({kSlide, 1, 1, 1, 1, Place::RIGHT, Place::CENTER, Eng::Ease::OutQuad});
    return t;
}
Transition SlideOutToLeft() {
    static Transition t = Make({kSlide, 1, 1, 1, 1, Place::CENTER, Place::LEFT, Eng::Ease::OutQuad});
    return t;
}
Transition SlideInFromLeft() {
    static Transition t = Make({kSlide, 1, 1, 1, 1, Place::LEFT, Place::CENTER, Eng::Ease::OutQuad});
    return t;
}
Transition SlideOutToRight() {
    static Transition t = Make({kSlide, 1, 1, 1, 1, Place::CENTER, Place::RIGHT, Eng::Ease::OutQuad});
    return t;
}

} // namespace Content::UiTransitions
