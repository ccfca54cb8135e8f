#pragma once
// Plays an authored list of steps: tweens on referenced targets, intervals and callback events,
// one after another, or together with the step before (join).
//
// - Play builds the timeline from the steps as they are at that moment. Each tween step starts
//   from the value its property has when the timeline reaches it (or from its `from` value).
// - The completion of a play runs exactly once: when the last step ends, when Complete() jumps
//   to the end, when Kill() stops it, when a new Play replaces it, and when the player is
//   destroyed. An empty list completes in the next tween phase, never inside Play.
// - It plays on while its object is inactive (tweens ignore the active flag).
#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/math/Color.h"
#include "engine/math/Vec.h"
#include "engine/render/Registry.h"
#include "engine/tasks/Task.h"
#include "engine/tween/Tween.h"

#include <functional>
#include <memory>
#include <vector>

namespace Eng {

class AnimationSequencePlayer : public Behaviour {
public:
    enum class StepType { Tween = 0, Interval = 1, Callback = 2 };
    // What a tween step drives. `target` may be the component itself or its object.
    enum class Property {
        CanvasGroupAlpha = 0, // to.x
        GraphicAlpha = 1,     // to.x, an Image or a Text
        GraphicColor = 2,     // color
        LocalMove = 3,        // to
        AnchorPos = 4,        // to.x, to.y
        LocalScale = 5,       // to
        SizeDelta = 6,        // to.x, to.y
        LocalRotate = 7,      // to: Euler angles in degrees
        FillAmount = 8,       // to.x
    };

    struct Step {
        StepType type = StepType::Tween;
        // Starts together with the step before instead of after the timeline so far.
        bool join = false;
        // Seconds: the tween's duration, or the interval's length.
        float duration = 0.15f;
        float delay = 0;
        Ease ease = Ease::Unset;
        Ref<Object> target;
        Property property = Property::CanvasGroupAlpha;
        Vec3 to{};
        Color color = Color::white();
        // With useFrom the property is set to from / fromColor when the timeline reaches the step.
        bool useFrom = false;
        Vec3 from{};
        Color fromColor = Color::white();
        // Callback steps: run when the timeline reaches them.
        Event<> onCall;
    };

    std::vector<Step> steps;

    // Plays the steps from the start; a play still running is killed first (its completion runs).
    void Play(std::function<void()> onComplete = {});
    // Plays and completes when the play's completion runs.
    Task<void> PlayAsync();
    // Stops where it is; the play's completion runs.
    void Kill();
    // Jumps to the end (every remaining callback runs); the play's completion runs.
    void Complete();
    // From Play until the completion.
    bool IsPlaying() const { return _playing.value.IsActive(); }


protected:
    void OnDestroy() override;

private:
    Tweener MakeTween(const Step& step) const;
    static std::function<void()> MakeFromSetter(const Step& step);

    // The running play; a copy of the player starts idle.
    detail::Transient<Sequence> _playing;
};

} // namespace Eng
