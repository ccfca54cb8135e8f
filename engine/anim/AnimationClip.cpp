/*
 * Builds keyframe tracks and reads them back at a point in time. The Add functions place keys and
 * events so that both lists stay ordered by time, and both Sample overloads rely on that order,
 * since they find the surrounding keys by binary search. Callers turn play time into clip time
 * with ClipTime and then sample each track at the result. Sampling changes nothing in the clip, so
 * several players can read the same one.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace Eng {

namespace {
// upper_bound places a key behind those of equal time, so equal keys stay in the order they were
// added. Two keys at 1 s between others therefore make a jump: the first ends the stretch before,
// the second starts the one after.
void InsertSorted(AnimationTrack& track, AnimationKey key) {
    auto it = std::upper_bound(track.keys.begin(), track.keys.end(), key.time,
                               [](float t, const AnimationKey& k) { return t < k.time; });
    track.keys.insert(it, std::move(key));
}
} // namespace

AnimationTrack& AnimationClip::AddTrack(std::string path, AnimatedProperty property) {
    tracks.push_back(AnimationTrack{std::move(path), property, {}});
    return tracks.back();
}

void AnimationClip::AddKey(AnimationTrack& track, float time, Vec3 value) {
    AnimationKey key;
    key.time = time;
    key.value = value;
    InsertSorted(track, std::move(key));
}

void AnimationClip::AddColorKey(AnimationTrack& track, float time, Color color) {
    AnimationKey key;
    key.time = time;
    key.color = color;
    InsertSorted(track, std::move(key));
}

void AnimationClip::AddSpriteKey(AnimationTrack& track, float time, Sprite* sprite) {
    AnimationKey key;
    key.time = time;
    key.sprite = sprite;
    InsertSorted(track, std::move(key));
}

void AnimationClip::AddEvent(float time, std::string name) {
    events.push_back(AnimationEvent{time, std::move(name)});
    // Stable, so events with the same time are raised in the order they were added.
    std::stable_sort(events.begin(), events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

bool AnimationClip::Sample(const AnimationTrack& track, float time, AnimationKey& out) {
    const auto& keys = track.keys;
    if (keys.empty()) return false;
    if (time <= keys.front().time) {
        out = keys.front();
        return true;
    }
    if (time >= keys.back().time) {
        out = keys.back();
        return true;
    }
    // Here the time lies strictly between the first and the last key, so `next` is neither begin()
    // nor end() and both neighbours exist.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const AnimationKey& k) { return t < k.time; });
    const AnimationKey& b = *next;
    const AnimationKey& a = *(next - 1);
    out = a; // an image holds until the next key
    if (track.property == AnimatedProperty::SpriteImage) return true;
    float span = b.time - a.time;
    // For keys at 1 s and 3 s, time 1.5 gives f = 0.5 / 2 = 0.25, and values 10 and 20 give 12.5.
    float f = span > 0.0f ? (time - a.time) / span : 1.0f;
    out.time = time;
    out.value = a.value + (b.value - a.value) * f;
    out.color = Color{a.color.r + (b.color.r - a.color.r) * f, a.color.g + (b.color.g - a.color.g) * f,
                      a.color.b + (b.color.b - a.color.b) * f, a.color.a + (b.color.a - a.color.a) * f};
    return true;
}

bool AnimationClip::Sample(const AnimationTrack& track, float time, Vec3& value, Color& color, Sprite*& sprite) {
    const auto& keys = track.keys;
    if (keys.empty()) return false;
    const AnimationKey* a = &keys.back();
    // Stays nullptr at or beyond either end, which means that `a` is used as it is, without
    // interpolation.
    const AnimationKey* b = nullptr;
    if (time <= keys.front().time) {
        a = &keys.front();
    } else if (time < keys.back().time) {
        auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                     [](float t, const AnimationKey& k) { return t < k.time; });
        b = &*next;
        a = &*(next - 1);
    }
    sprite = a->sprite.get(); // an image holds until the next key
    if (!b || track.property == AnimatedProperty::SpriteImage) {
        value = a->value;
        color = a->color;
        return true;
    }
    float span = b->time - a->time;
    float f = span > 0.0f ? (time - a->time) / span : 1.0f;
    value = a->value + (b->value - a->value) * f;
    color = Color{a->color.r + (b->color.r - a->color.r) * f, a->color.g + (b->color.g - a->color.g) * f,
                  a->color.b + (b->color.b - a->color.b) * f, a->color.a + (b->color.a - a->color.a) * f};
    return true;
}

float AnimationClip::ClipTime(float elapsed) const {
    // Also keeps fmod from dividing by zero, which would give NaN.
    if (length <= 0.0f) return 0.0f;
    if (loop) {
        float t = std::fmod(elapsed, length);
        // fmod keeps the sign of `elapsed`: with a length of 2, -0.5 stays -0.5 and becomes 1.5
        // here.
        return t < 0.0f ? t + length : t;
    }
    return std::clamp(elapsed, 0.0f, length);
}

} // namespace Eng
