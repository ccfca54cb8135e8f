/*
 * Blends the playing clips into one pose and raises the current clip's events. Play resolves a
 * clip's tracks to their targets once and puts its state at the back of _states; the other
 * functions rely on the last state being the current clip and those before it fading out. Advance
 * then moves the weights, drops finished states, advances the times, writes the pose and raises
 * events, in that order. The pose is summed in slots shared between clips, and _slotsDirty must be
 * set when a state joins, leaves or moves, because the bindings hold slot indexes.
 */
#include "engine/anim/AnimationPlayer.h"

#include "engine/core/Engine.h"
#include "engine/render/Renderers.h"

#include <algorithm>

namespace Eng {

namespace {

// Takes one name per round: "Arm/Hand" first looks for a child "Arm" of the root, then for "Hand"
// below it. The first child with a matching name wins, an empty path gives the root itself, and a
// missing part ends the walk with nullptr.
Transform* FindPath(Transform& root, const std::string& path) {
    Transform* at = &root;
    size_t start = 0;
    while (at && start < path.size()) {
        size_t slash = path.find('/', start);
        std::string_view part(path.data() + start, (slash == std::string::npos ? path.size() : slash) - start);
        Transform* next = nullptr;
        for (int i = 0, n = at->childCount(); i < n; ++i)
            if (Transform* child = at->GetChild(i); child->gameObject().name() == part) {
                next = child;
                break;
            }
        at = next;
        start = slash == std::string::npos ? path.size() : slash + 1;
    }
    return at;
}

} // namespace

void AnimationPlayer::Bind(const AnimationClip& clip, std::vector<Binding>& out) const {
    out.clear();
    out.reserve(clip.tracks.size());
    for (auto& track : clip.tracks) {
        Binding b;
        if (Transform* t = FindPath(transform(), track.path)) {
            b.transform = t;
            if (track.property == AnimatedProperty::SpriteColor || track.property == AnimatedProperty::SpriteImage)
                b.renderer = t->gameObject().GetComponent<SpriteRenderer>();
        }
        // Added even when no target was found, so that binding i still belongs to track i.
        out.push_back(std::move(b));
    }
}

// Clearing a vector keeps its capacity, so the next Play can bind without allocating. The state
// itself stays in _states, and the caller has to erase it.
void AnimationPlayer::Retire(State& state) {
    state.bindings.clear();
    if (_spareBindings.size() < kSpareBindings) _spareBindings.push_back(std::move(state.bindings));
}

void AnimationPlayer::Play(AnimationClip* clip, float fadeSeconds) {
    if (!clip) return;
    if (!_states.empty() && _states.back().clip.get() == clip) return;
    // A clip that is still fading out is taken back with its bindings and its weight, and only its
    // time restarts. Returning at weight 0.4 with a fade of 0.5 s, it rises by 2 per second and is
    // full after 0.3 s.
    auto existing = std::find_if(_states.begin(), _states.end(), [&](const State& s) { return s.clip.get() == clip; });
    State state;
    if (existing != _states.end()) {
        state = std::move(*existing);
        _states.erase(existing);
    } else {
        state.clip = clip;
        if (!_spareBindings.empty()) {
            state.bindings = std::move(_spareBindings.back());
            _spareBindings.pop_back();
        }
        Bind(*clip, state.bindings);
    }
    state.elapsed = 0.0f;
    // With nothing to fade from, the clip starts at full weight even if a fade was asked for.
    if (fadeSeconds <= 0.0f || _states.empty()) {
        for (auto& s : _states) Retire(s);
        _states.clear();
        state.weight = 1.0f;
        _fadeSpeed = 0.0f;
    } else {
        _fadeSpeed = 1.0f / fadeSeconds;
    }
    _states.push_back(std::move(state));
    _slotsDirty = true;
}

AnimationClip* AnimationPlayer::CurrentClip() const { return _states.empty() ? nullptr : _states.back().clip.get(); }

float AnimationPlayer::CurrentTime() const { return _states.empty() ? 0.0f : _states.back().elapsed; }

// This is the stored weight; ApplyPose divides by the sum, so during a fade it need not equal the
// clip's share of the pose.
float AnimationPlayer::Weight(const AnimationClip* clip) const {
    for (auto& s : _states)
        if (s.clip.get() == clip) return s.weight;
    return 0.0f;
}

void AnimationPlayer::Update() { Advance(Time::deltaTime()); }

void AnimationPlayer::Advance(float dt) {
    // Clips destroyed meanwhile drop out.
    if (std::erase_if(_states, [](const State& s) { return !s.clip; }) > 0) _slotsDirty = true;
    // If the current clip was the one destroyed, the state that is now last takes its role and
    // gains weight below.
    if (_states.empty()) return;
    if (_fadeSpeed > 0.0f) {
        float step = _fadeSpeed * dt;
        State& current = _states.back();
        current.weight = std::min(1.0f, current.weight + step);
        // The fading clips lose weight and those at 0 drop out, in place; the current one stays last.
        size_t kept = 0;
        for (size_t i = 0; i + 1 < _states.size(); ++i) {
            _states[i].weight -= step;
            if (_states[i].weight > 0.0f) {
                // Swapped rather than overwritten, so that dropped states collect behind `kept`
                // with their binding lists intact for Retire. With A at 0.1, B at 0.5, the current
                // C and a step of 0.2, the order becomes B, C, A and A is retired.
                if (kept != i) std::swap(_states[kept], _states[i]);
                ++kept;
            }
        }
        if (kept != _states.size() - 1) std::swap(_states[kept], _states.back());
        ++kept;
        if (kept != _states.size()) _slotsDirty = true; // the order changes only when one drops
        for (size_t i = kept; i < _states.size(); ++i) Retire(_states[i]);
        _states.erase(_states.begin() + static_cast<std::ptrdiff_t>(kept), _states.end());
        // The others can be gone before the current clip reaches 1, when several were fading at
        // once. Raising it to 1 causes no jump, because ApplyPose normalises the weights anyway.
        if (_states.size() == 1) {
            _states.back().weight = 1.0f;
            _fadeSpeed = 0.0f;
        }
    }
    for (auto& s : _states) s.elapsed += dt;
    ApplyPose();
    // Last, so that a handler may play another clip.
    Ref<AnimationClip> current = _states.back().clip;
    // Clip and time are copied out first, since a handler that calls Play changes _states.
    float to = _states.back().elapsed;
    FireEvents(*current, to - dt, to);
}

void AnimationPlayer::FireEvents(const AnimationClip& clip, float from, float to) {
    if (clip.events.empty() || to <= from) return;
    // Events in (from, to] of play time; a looping clip passes its events once per lap.
    float length = clip.length;
    if (!clip.loop || length <= 0.0f) {
        // The interval leaves out its start, so an event at 0 needs the extra test to be raised on
        // the first step, where `from` is exactly 0. Events placed after the clip's length are not
        // raised.
        for (auto& e : clip.events)
            if ((e.time > from || (from == 0.0f && e.time == 0.0f)) && e.time <= to && e.time <= std::max(length, 0.0f)) OnClipEvent.Invoke(e.name);
        return;
    }
    // Begins with the lap that contains `from`. With a length of 2, a step from 3.9 to 4.3 checks
    // the laps at 2 and 4, so events at 1.95 and 0.2 are both raised, at 3.95 and 4.2.
    float lap = std::floor(from / length) * length;
    for (; lap <= to; lap += length)
        for (auto& e : clip.events) {
            float at = lap + e.time;
            if (at > from && at <= to) OnClipEvent.Invoke(e.name);
        }
}

namespace {
bool IsSpriteProperty(AnimatedProperty p) {
    return p == AnimatedProperty::SpriteColor || p == AnimatedProperty::SpriteImage;
}
} // namespace

void AnimationPlayer::RebuildSlots() {
    _slots.clear();
    for (auto& s : _states) {
        const AnimationClip& clip = *s.clip;
        // Tracks added to the clip after Bind have no binding and are left out; ApplyPose limits
        // its loop in the same way.
        for (size_t i = 0; i < clip.tracks.size() && i < s.bindings.size(); ++i) {
            const AnimatedProperty property = clip.tracks[i].property;
            Binding& b = s.bindings[i];
            // Two clips that drive the same property of the same target get the same slot, which
            // is what lets their values blend. Tracks without a target also share a slot, which
            // ApplyPose skips.
            const void* identity =
                IsSpriteProperty(property) ? b.renderer.ControlIdentity() : b.transform.ControlIdentity();
            size_t k = 0;
            while (k < _slots.size() && !(_slots[k].identity == identity && _slots[k].property == property)) ++k;
            if (k == _slots.size())
                _slots.push_back(Slot{identity, property, b, nullptr, 0.0f, Vec3{}, Color{0, 0, 0, 0}, nullptr, -1.0f});
            b.slot = static_cast<uint32_t>(k);
        }
    }
    _slotsDirty = false;
}

void AnimationPlayer::ApplyPose() {
    if (_slotsDirty) RebuildSlots();
    // The targets first, in one pass: each slot's liveness is looked up once a frame.
    for (auto& slot : _slots) {
        // The pointer loses its type here, so the casts in the switch below must follow the same
        // split: SpriteRenderer for the sprite properties, Transform for the rest.
        slot.live = IsSpriteProperty(slot.property) ? static_cast<const void*>(slot.target.renderer.get())
                                                    : static_cast<const void*>(slot.target.transform.get());
        slot.weight = 0.0f;
        slot.value = Vec3{};
        slot.color = Color{0, 0, 0, 0};
        slot.sprite = nullptr;
        slot.spriteWeight = -1.0f;
    }
    for (auto& s : _states) {
        const AnimationClip& clip = *s.clip;
        float t = clip.ClipTime(s.elapsed);
        const size_t tracks = std::min(clip.tracks.size(), s.bindings.size());
        for (size_t i = 0; i < tracks; ++i) {
            const AnimationTrack& track = clip.tracks[i];
            Slot& slot = _slots[s.bindings[i].slot];
            if (!slot.live) continue;
            Vec3 value;
            Color color;
            Sprite* sprite = nullptr;
            if (!AnimationClip::Sample(track, t, value, color, sprite)) continue;
            // Only clips that have keys for this property add weight, and the sum is divided out
            // below. Clips at 0.75 and 0.25 with x = 0 and x = 4 give 1; if only the second drives
            // x, its sum of 1 divided by 0.25 gives the full 4.
            slot.weight += s.weight;
            slot.value += value * s.weight;
            slot.color = Color{slot.color.r + color.r * s.weight, slot.color.g + color.g * s.weight,
                               slot.color.b + color.b * s.weight, slot.color.a + color.a * s.weight};
            // Images cannot be mixed, so the heaviest clip supplies its own; on a tie the earlier
            // state keeps it. The start value of -1 lets even a clip of weight 0 count.
            if (s.weight > slot.spriteWeight) {
                slot.sprite = sprite;
                slot.spriteWeight = s.weight;
            }
        }
    }
    for (auto& a : _slots) {
        // A sum of 0 would divide by zero, so such a target keeps what it has.
        if (!a.live || a.weight <= 0.0f) continue;
        float inv = 1.0f / a.weight;
        switch (a.property) {
        case AnimatedProperty::LocalPosition: {
            auto* t = static_cast<Transform*>(const_cast<void*>(a.live));
            const Vec3 v = a.value * inv;
            const Vec3 now = t->localPosition();
            if (v.x != now.x || v.y != now.y || v.z != now.z) t->SetLocalPosition(v); // unchanged: no write
            break;
        }
        case AnimatedProperty::LocalRotationZ: {
            auto* t = static_cast<Transform*>(const_cast<void*>(a.live));
            // Only z is driven, from the x of the key's value; the target's own x and y angles are
            // written back unchanged.
            Vec3 e = t->localEulerAngles();
            if (e.z != a.value.x * inv) t->SetLocalEulerAngles({e.x, e.y, a.value.x * inv});
            break;
        }
        case AnimatedProperty::LocalScale: {
            auto* t = static_cast<Transform*>(const_cast<void*>(a.live));
            const Vec3 v = a.value * inv;
            const Vec3 now = t->localScale();
            if (v.x != now.x || v.y != now.y || v.z != now.z) t->SetLocalScale(v);
            break;
        }
        case AnimatedProperty::SpriteColor:
            static_cast<SpriteRenderer*>(const_cast<void*>(a.live))->color =
                Color{a.color.r * inv, a.color.g * inv, a.color.b * inv, a.color.a * inv};
            break;
        case AnimatedProperty::SpriteImage:
            static_cast<SpriteRenderer*>(const_cast<void*>(a.live))->sprite = a.sprite;
            break;
        }
    }
}

} // namespace Eng
