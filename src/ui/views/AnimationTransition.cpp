/*
 * Plays a view transition as parallel tweens on a canvas group. The before state is written first,
 * then the fade, the scale and, in the container form, the move start together with the same
 * duration and curve. One of these tweens is awaited on behalf of the set. Places are worked out
 * from rectangle sizes before the first tween starts.
 */
#include "src/ui/views/AnimationTransition.h"

#include "src/ui/views/detail/ViewTweens.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <stdexcept>

namespace MorvaGames::Core::UINavigator {

namespace {

Eng::RectTransform* RectOf(Eng::CanvasGroup& group) { return group.gameObject().transformAs<Eng::RectTransform>(); }

// A missing rectangle counts as zero size, so it adds nothing to a place.
Eng::Vec2 SizeOf(const Eng::RectTransform* rect) {
    if (!rect) return {0, 0};
    const Eng::Rect r = rect->rect();
    return {r.width, r.height};
}

// The three tweens of the container form, started now; the move is returned.
Eng::Tweener StartContainerTweens(const AnimationTransition& t, Eng::CanvasGroup& target, Eng::Vec3 endPosition) {
    detail::FadeGroup(target, t.alphaAfter, t.duration).SetEase(t.ease);
    Eng::Tween::DOScale(target.transform(), t.scaleAfter, t.duration).SetEase(t.ease);
    return Eng::Tween::DOLocalMove(target.transform(), endPosition, t.duration, false).SetEase(t.ease);
}

// The fade and the scale of the position form, started now; the scale is returned.
Eng::Tweener StartPlacedTweens(const AnimationTransition& t, Eng::CanvasGroup& target) {
    detail::FadeGroup(target, t.alphaAfter, t.duration).SetEase(t.ease);
    return Eng::Tween::DOScale(target.transform(), t.scaleAfter, t.duration).SetEase(t.ease);
}

} // namespace

Eng::Vec3 AnimationTransition::GetPosition(PositionTransitionEnum position, const Eng::RectTransform* target,
                                           const Eng::RectTransform* container, Eng::Vec3 offset) {
    Eng::Vec3 place{0, 0, 0};
    switch (position) {
    case PositionTransitionEnum::TOP:
    case PositionTransitionEnum::BOTTOM: {
        // Half of each height puts the target just outside the container when both pivots are
        // central: a target 100 high in a container 1000 high gets 50 + 500 = 550 for TOP and -550
        // for BOTTOM.
        const float y = SizeOf(target).y / 2 + SizeOf(container).y / 2;
        place.y = position == PositionTransitionEnum::TOP ? y : -y;
        break;
    }
    case PositionTransitionEnum::LEFT:
    case PositionTransitionEnum::RIGHT: {
        const float x = SizeOf(target).x / 2 + SizeOf(container).x / 2;
        place.x = position == PositionTransitionEnum::RIGHT ? x : -x;
        break;
    }
    default:
        break;
    }
    return place + offset;
}

Eng::Task<void> AnimationTransition::Excute(Eng::CanvasGroup* target, Eng::RectTransform* container) {
    if (!target) throw std::invalid_argument("AnimationTransition.Excute: target");
    Eng::RectTransform* own = RectOf(*target);
    // Measured against itself, a target 200 wide goes 100 + 100 = 200 to the side, one full width.
    Eng::RectTransform* measure = container ? container : own;
    target->SetAlpha(alphaBefore);
    target->transform().SetLocalScale(scaleBefore);
    target->transform().SetLocalPosition(GetPosition(positionBefore, own, measure, offsetBefore));
    // The end place depends on sizes alone, so having already moved and scaled the target does not
    // alter it.
    Eng::Tweener move = StartContainerTweens(*this, *target, GetPosition(positionAfter, own, measure, offsetAfter));
    co_await move;
}

Eng::Task<void> AnimationTransition::Excute(Eng::CanvasGroup* target, Eng::Vec2 position, bool isLocalPosition) {
    if (!target) throw std::invalid_argument("AnimationTransition.Excute: target");
    target->SetAlpha(alphaBefore);
    target->transform().SetLocalScale(scaleBefore);
    const Eng::Vec3 place{position.x, position.y, 0};
    if (isLocalPosition) target->transform().SetLocalPosition(place);
    else target->transform().SetPosition(place);
    // No move runs here, so the scale tween marks the end.
    Eng::Tweener scale = StartPlacedTweens(*this, *target);
    co_await scale;
}

} // namespace MorvaGames::Core::UINavigator
