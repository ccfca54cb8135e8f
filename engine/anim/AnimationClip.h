#pragma once
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vec.h"
#include "engine/render/Sprite.h"

#include <deque>
#include <string>
#include <vector>

namespace Eng {


// What a track of a clip drives on the part it names.
enum class AnimatedProperty { LocalPosition, LocalRotationZ, LocalScale, SpriteColor, SpriteImage };

// One key of a track. Numeric properties use `value` (x, y, z; rotation in x, in degrees) or
// `color`, interpolated linearly; an image key holds its sprite until the next key.
struct AnimationKey {
    float time = 0.0f;
    Vec3 value{};
    Color color = Color::white();
    Ref<Sprite> sprite;
};

// The keys of one property of one part. `path` names the part below the animated object by child
// names joined with '/' ("" is the animated object itself). Keys are kept sorted by time.
struct AnimationTrack {
    std::string path;
    AnimatedProperty property = AnimatedProperty::LocalPosition;
    std::vector<AnimationKey> keys;
};

// A named moment of a clip (a throw's release, a footstep).
struct AnimationEvent {
    float time = 0.0f;
    std::string name;
};

// Keyframed tracks on a figure's parts, with a loop flag and timed events. Clips are shared by
// every figure that plays them and are not changed while played.
class AnimationClip : public Object {
public:
    explicit AnimationClip(std::string name = "Clip") : Object(std::move(name)) {}

    float length = 1.0f; // seconds; a looping clip wraps at this time, another holds its last pose
    bool loop = false;
    std::deque<AnimationTrack> tracks; // a deque: a track stays where it is as others are added
    std::vector<AnimationEvent> events;

    // Adds a track and returns it for its keys (the reference stays valid as more are added).
    AnimationTrack& AddTrack(std::string path, AnimatedProperty property);
    // Adds a numeric key (position, rotation in value.x, scale) to the track, keeping time order.
    static void AddKey(AnimationTrack& track, float time, Vec3 value);
    static void AddColorKey(AnimationTrack& track, float time, Color color);
    static void AddSpriteKey(AnimationTrack& track, float time, Sprite* sprite);
    void AddEvent(float time, std::string name);

    // The track's value at `time` (clamped to its first and last keys); false without keys.
    static bool Sample(const AnimationTrack& track, float time, AnimationKey& out);
    // The same value as Sample, written into its parts without copying a key (the image is the
    // held key's, nullptr once that sprite is destroyed); false without keys.
    static bool Sample(const AnimationTrack& track, float time, Vec3& value, Color& color, Sprite*& sprite);
    // The clip time that `elapsed` seconds of play reach (wrapped when looping, else clamped).
    float ClipTime(float elapsed) const;
};

} // namespace Eng
