#pragma once
#include "engine/core/Object.h"
#include "engine/math/Vec.h"
#include "engine/tasks/Task.h"
#include "engine/tween/Ease.h"

#include <cstdint>

namespace Eng {
class CanvasGroup;
class RectTransform;
} // namespace Eng

namespace MorvaGames::Core::UINavigator {

// One fade, scale and move of a view's canvas group: editor data, shared read-only by every
// view that refers to it. Content keeps each asset alive for the run (views hold shared_ptrs).
// Mind the declared defaults: both scales are (0, 0, 0), so an asset that sets no scale leaves
// its view invisible.
class AnimationTransition : public Eng::Object {
public:
    // Where a place lies relative to a container rectangle.
    enum class PositionTransitionEnum : int32_t { CENTER = 0, TOP = 1, BOTTOM = 2, LEFT = 3, RIGHT = 4 };

    // Seconds of each of the three tweens.
    float duration = 0.15f;
    // Alpha, local scale and place set at the start.
    float alphaBefore = 0.0f;
    Eng::Vec3 scaleBefore{0, 0, 0};
    PositionTransitionEnum positionBefore = PositionTransitionEnum::CENTER;
    Eng::Vec3 offsetBefore{0, 0, 0};
    // Alpha, local scale and place tweened to.
    float alphaAfter = 1.0f;
    Eng::Vec3 scaleAfter{0, 0, 0};
    PositionTransitionEnum positionAfter = PositionTransitionEnum::CENTER;
    Eng::Vec3 offsetAfter{0, 0, 0};
    // Curve of all three tweens; Unset is the tween library's default curve.
    Eng::Ease ease = Eng::Ease::Unset;

    AnimationTransition() : Eng::Object("AnimationTransition") {}
    ~AnimationTransition() override = default;

    // Returns `duration`.
    float Duration() const { return duration; }

    // Puts `target` in the before state at once, then fades, scales and moves it to the after
    // state; completes when the move completes. An empty container is replaced by the target's
    // own rectangle. Throws std::invalid_argument for an empty target.
    virtual Eng::Task<void> Excute(Eng::CanvasGroup* target, Eng::RectTransform* container);

    // Places the target at (position, 0) (local or world), then fades and scales it there;
    // completes when the scale completes. The target is not moved and the places play no part.
    Eng::Task<void> Excute(Eng::CanvasGroup* target, Eng::Vec2 position, bool isLocalPosition);

    // The local position of a place for `target` relative to `container`, plus `offset`. Only
    // the sizes of the two rectangles count; CENTER (and any unknown value) reads neither.
    static Eng::Vec3 GetPosition(PositionTransitionEnum position, const Eng::RectTransform* target,
                                 const Eng::RectTransform* container, Eng::Vec3 offset);
};

} // namespace MorvaGames::Core::UINavigator
