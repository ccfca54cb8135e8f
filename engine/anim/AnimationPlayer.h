#pragma once
#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/Delegate.h"

#include <cstdint>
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
        uint32_t slot = 0; // the pose slot of its target and property
    };
    struct State {
        Ref<AnimationClip> clip;
        float elapsed = 0.0f;
        float weight = 0.0f;
        std::vector<Binding> bindings; // one per track of the clip
    };
    // One animated property of one target, summed over the playing clips. The slots are the
    // distinct (target, property) pairs of the playing clips' tracks, in the order they first
    // appear; they are rebuilt when the playing clips change, not every frame.
    struct Slot {
        const void* identity; // the target's control block (nullptr: no target)
        AnimatedProperty property;
        Binding target;       // the first binding of that pair
        const void* live;     // the target this frame (nullptr once it is destroyed)
        float weight;
        Vec3 value;
        Color color;
        Sprite* sprite;
        float spriteWeight;
    };
    // Fills `out` with the targets of `clip`'s tracks.
    void Bind(const AnimationClip& clip, std::vector<Binding>& out) const;
    // Keeps the storage of a state that drops out, for the next clip played.
    void Retire(State& state);
    void FireEvents(const AnimationClip& clip, float from, float to);
    // Maps every binding of the playing clips to its slot.
    void RebuildSlots();
    void ApplyPose();

    static constexpr size_t kSpareBindings = 4;
    std::vector<State> _states; // the current clip last
    float _fadeSpeed = 0.0f;    // weight per second; 0 while nothing fades
    std::vector<Slot> _slots;   // ApplyPose's sums, kept between frames
    bool _slotsDirty = true;    // the playing clips changed since the slots were built
    std::vector<std::vector<Binding>> _spareBindings; // emptied binding lists of dropped states
};

} // namespace Eng
