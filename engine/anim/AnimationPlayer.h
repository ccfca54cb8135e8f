#pragma once
#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/Delegate.h"

#include <string>
#include <vector>

namespace Eng {

class SpriteRenderer;

// Plays clips on the parts below its object, cross-fading from one clip to the next at a fixed
// speed: the new clip's weight rises by 1/fade per second and every other clip's falls by the
// same amount, so a clip that was partly faded in needs less time. Poses are written in the
// engine's Update.
class AnimationPlayer : public Behaviour {
public:
    // Raised with the event's name when the clip being played passes one of its event times.
    Event<const std::string&> OnClipEvent;

    // Cross-fades to `clip` over `fadeSeconds` (0: at once). Playing the clip already played
    // does nothing; an empty clip is ignored.
    void Play(AnimationClip* clip, float fadeSeconds = 0.0f);
    // The clip last asked for (nullptr before the first Play or once it is destroyed).
    AnimationClip* CurrentClip() const;
    // Seconds the current clip has played.
    float CurrentTime() const;
    // The blend weight of `clip` (0 when it is not playing).
    float Weight(const AnimationClip* clip) const;
    // Clips still contributing to the pose, the current one last.
    size_t PlayingCount() const { return _states.size(); }
    // Advances every clip by `dt` seconds and writes the blended pose (Update calls it).
    void Advance(float dt);

protected:
    void Update() override;

private:
    struct Binding {
        Ref<Transform> transform;
        Ref<SpriteRenderer> renderer;
    };
    struct State {
        Ref<AnimationClip> clip;
        float elapsed = 0.0f;
        float weight = 0.0f;
        std::vector<Binding> bindings; // one per track of the clip
    };
    std::vector<Binding> Bind(const AnimationClip& clip) const;
    void FireEvents(const AnimationClip& clip, float from, float to);
    void ApplyPose();

    std::vector<State> _states; // the current clip last
    float _fadeSpeed = 0.0f;    // weight per second; 0 while nothing fades
};

} // namespace Eng
