/*
 * Builds the tweens that move, scale and rotate a Transform. Plain moves, scales and quaternion
 * turns wrap a getter and a setter for To, while Euler turns, shakes and punches have tween cores
 * of their own. Those cores read the start value in Startup and write the pose for a given time in
 * Apply. Shakes and punches share one core, WaypointTween, and differ only in the SwingPlan that
 * fills its list of offsets.
 */
#include "engine/tween/TransformTweens.h"

#include "engine/platform/Random.h"

#include <algorithm>
#include <cmath>

namespace Eng::Tween {
namespace {

Vec3 Snap(Vec3 v) { return {Mathf::Round(v.x), Mathf::Round(v.y), Mathf::Round(v.z)}; }

template <class T>
Tweener Make(const Ref<Transform>& t, Getter<T> getter, Setter<T> setter, T end, float duration) {
    return To<T>(Ref<Object>(t), std::move(getter), std::move(setter), end, duration);
}

// Euler angles lerped from the start to the (possibly unwrapped) end; the last step sets the
// requested angles exactly.
class EulerTween final : public detail::TweenCore {
public:
    EulerTween(Ref<Transform> target, Vec3 to, RotateMode mode) : _target(std::move(target)), _to(to), _mode(mode) {}

protected:
    void Startup() override {
        _start = _target->localEulerAngles();
        _end = _to;
        // Moves the end next to the start so that a plain lerp takes the short way: from 350 to 10
        // the difference is 20, so the end becomes 370. FastBeyond360 keeps the requested values.
        if (_mode == RotateMode::Fast)
            for (int i = 0; i < 3; ++i) _end[i] = _start[i] + Mathf::DeltaAngle(_start[i], _to[i]);
    }
    void Apply(double elapsed) override {
        const float k = Progress(elapsed);
        // _end may be 370 where 10 was asked for, so the last step writes _to. The lerp is
        // unclamped to let Back and Elastic overshoot.
        _target->SetLocalEulerAngles(k == 1.0f ? _to : Vec3::LerpUnclamped(_start, _end, k));
    }

private:
    Ref<Transform> _target;
    Vec3 _to;
    RotateMode _mode;
    Vec3 _start, _end;
};

using Offsets = std::vector<Vec3, detail::RecyclingAllocator<Vec3>>;

// Swings per second times seconds, rounded: 10 for 0.5 s gives 5. The lower bound of 2 leaves at
// least one real swing before the closing zero and keeps the n - 1 divisor in Fill above zero. The
// upper bound limits the size of the buffer.
int SwingCount(float duration, int vibrato) {
    const float n = std::round(static_cast<float>(std::max(vibrato, 1)) * std::max(duration, 0.0f));
    return std::clamp(static_cast<int>(n), 2, 10000);
}

// The swings of a shake or a punch, drawn when the tween starts.
struct SwingPlan {
    bool punch = false;
    float duration = 0;
    Vec3 strength;       // a shake's reach per axis, or a punch's direction and size
    int vibrato = 0;
    float randomness = 0; // shake: degrees of spread between swings
    bool fadeOut = false; // shake: the swings die away
    float elasticity = 0; // punch: how far each swing goes back

    // Writes n offsets: n - 1 swings and a closing zero.
    void Fill(Offsets& offsets) const {
        const int n = SwingCount(duration, vibrato);
        offsets.clear();
        offsets.reserve(static_cast<size_t>(n));
        if (punch) {
            const float back = Mathf::Clamp01(elasticity);
            for (int i = 0; i < n - 1; ++i) {
                // Falls in even steps without reaching zero: with n = 5 the factors are 1, 0.75,
                // 0.5 and 0.25. Odd swings go backwards, so an elasticity of 0.5 turns these into
                // 1, -0.375, 0.5 and -0.125.
                const float decay = static_cast<float>(n - 1 - i) / static_cast<float>(n - 1);
                offsets.push_back(strength * (decay * (i % 2 == 0 ? 1.0f : -back)));
            }
        } else {
            const float spread = Mathf::Clamp(randomness, 0.0f, 180.0f);
            float angle = Random::Range(0.0f, 360.0f);
            for (int i = 0; i < n - 1; ++i) {
                // Turns to the opposite side, then up to spread degrees either way: from 30 with a
                // spread of 90 the next angle lies in 120 to 300. A spread of 0 shakes along one
                // line. The angle is not wrapped, since sine and cosine don't need it.
                if (i > 0) angle = angle - 180.0f + Random::Range(-spread, spread);
                const float decay = fadeOut ? static_cast<float>(n - 1 - i) / static_cast<float>(n - 1) : 1.0f;
                // Without a z strength no random number is drawn here, which also affects what
                // later users of Random get.
                const float z = strength.z != 0.0f ? Random::Range(-1.0f, 1.0f) : 0.0f;
                const Vec3 dir(std::cos(angle * Mathf::Deg2Rad), std::sin(angle * Mathf::Deg2Rad), z);
                offsets.push_back(Vec3::Scale(dir, strength) * decay);
            }
        }
        offsets.push_back(Vec3::zero());
    }
};

// Runs through offsets from the start value (shakes and punches); the last offset is zero, so
// it ends on the start value.
class WaypointTween final : public detail::TweenCore {
public:
    using Getter = Vec3 (Transform::*)() const;
    using Setter = void (Transform::*)(Vec3);

    WaypointTween(Ref<Transform> target, Getter get, Setter set, const SwingPlan& plan)
        : _target(std::move(target)), _get(get), _set(set), _plan(plan) {
        // An Unset ease would run on OutQuad and stretch the later swings. A later SetEase by the
        // caller still wins.
        SetEase(Ease::Linear);
    }

protected:
    void Startup() override {
        _start = ((*_target).*_get)();
        // The random directions are drawn once, here, so each Apply reads the same path.
        _plan.Fill(_offsets);
    }
    void Apply(double elapsed) override {
        // An overshooting ease can leave 0..1. Below zero the conversion of pos to size_t would be
        // undefined, so k is clamped first.
        const float k = Mathf::Clamp01(Progress(elapsed));
        Transform& t = *_target;
        if (k >= 1.0f || k <= 0.0f || _offsets.empty()) {
            (t.*_set)(_start);
            return;
        }
        // The whole part of pos picks the leg and the fraction the place on it: with 5 offsets and
        // k = 0.5, pos is 2.5, halfway from offset 1 to offset 2. The first leg starts from zero.
        const float pos = k * static_cast<float>(_offsets.size());
        const size_t i = std::min(static_cast<size_t>(pos), _offsets.size() - 1);
        const Vec3 from = i == 0 ? Vec3::zero() : _offsets[i - 1];
        (t.*_set)(_start + Vec3::LerpUnclamped(from, _offsets[i], pos - static_cast<float>(i)));
    }

private:
    Ref<Transform> _target;
    Getter _get;
    Setter _set;
    SwingPlan _plan;
    Vec3 _start;
    Offsets _offsets;
};

// A punch always decays, so Fill reads neither randomness nor fadeOut for it.
SwingPlan PunchPlan(float duration, Vec3 punch, int vibrato, float elasticity) {
    SwingPlan plan;
    plan.punch = true;
    plan.duration = duration;
    plan.strength = punch;
    plan.vibrato = vibrato;
    plan.elasticity = elasticity;
    return plan;
}

SwingPlan ShakePlan(float duration, Vec3 strength, int vibrato, float randomness, bool fadeOut) {
    SwingPlan plan;
    plan.duration = duration;
    plan.strength = strength;
    plan.vibrato = vibrato;
    plan.randomness = randomness;
    plan.fadeOut = fadeOut;
    return plan;
}

// The duration in the plan sets the number of swings and the one on the core sets the speed, so
// both must be the same value. The link is added before StartNow, which checks the links before it
// reads the start value.
Tweener Waypoints(Transform& target, WaypointTween::Getter get, WaypointTween::Setter set, float duration,
                  const SwingPlan& plan) {
    auto core = detail::MakeRecycled<WaypointTween>(Ref<Transform>(target), get, set, plan);
    core->SetDuration(duration);
    core->AddLink(Ref<Object>(target));
    core->StartNow();
    detail::RegisterTween(core);
    return Tweener(core);
}

} // namespace

Tweener DOLocalMove(Transform& target, Vec3 to, float duration, bool snapping) {
    // The lambdas capture a Ref, because the reference parameter must not be relied on after this
    // call returns.
    Ref<Transform> t(target);
    return Make<Vec3>(
        t, [t] { return t->localPosition(); },
        [t, snapping](Vec3 v) { t->SetLocalPosition(snapping ? Snap(v) : v); }, to, duration);
}

Tweener DOMove(Transform& target, Vec3 to, float duration, bool snapping) {
    Ref<Transform> t(target);
    return Make<Vec3>(
        t, [t] { return t->position(); }, [t, snapping](Vec3 v) { t->SetPosition(snapping ? Snap(v) : v); }, to,
        duration);
}

namespace {
// A move of one local axis (0 = x, 1 = y), the others left as they are when each step writes.
Tweener LocalMoveAxis(Transform& target, int axis, float to, float duration, bool snapping) {
    Ref<Transform> t(target);
    return Make<float>(
        t, [t, axis] { return t->localPosition()[axis]; },
        [t, axis, snapping](float value) {
            // Reading the position back on each write lets an x tween and a y tween run on one
            // transform without undoing each other.
            Vec3 p = t->localPosition();
            p[axis] = snapping ? Mathf::Round(value) : value;
            t->SetLocalPosition(p);
        },
        to, duration);
}
} // namespace

Tweener DOLocalMoveX(Transform& target, float to, float duration, bool snapping) {
    return LocalMoveAxis(target, 0, to, duration, snapping);
}

Tweener DOLocalMoveY(Transform& target, float to, float duration, bool snapping) {
    return LocalMoveAxis(target, 1, to, duration, snapping);
}

Tweener DOScale(Transform& target, Vec3 to, float duration) {
    Ref<Transform> t(target);
    return Make<Vec3>(
        t, [t] { return t->localScale(); }, [t](Vec3 s) { t->SetLocalScale(s); }, to, duration);
}

// Scales z as well, unlike the float overloads of the shakes.
Tweener DOScale(Transform& target, float to, float duration) { return DOScale(target, Vec3(to, to, to), duration); }

Tweener DOLocalRotate(Transform& target, Vec3 euler, float duration, RotateMode mode) {
    auto core = detail::MakeRecycled<EulerTween>(Ref<Transform>(target), euler, mode);
    core->SetDuration(duration);
    core->AddLink(Ref<Object>(target));
    core->StartNow();
    detail::RegisterTween(core);
    return Tweener(core);
}

Tweener DOLocalRotateQuaternion(Transform& target, Quat to, float duration) {
    Ref<Transform> t(target);
    return Make<Quat>(
        t, [t] { return t->localRotation(); }, [t](Quat q) { t->SetLocalRotation(q); }, to, duration);
}

Tweener DOShakePosition(Transform& target, float duration, Vec3 strength, int vibrato, float randomness,
                        bool fadeOut) {
    // Getter and setter must name the same property: each step writes the value read at the start
    // plus an offset.
    return Waypoints(target, &Transform::localPosition, &Transform::SetLocalPosition, duration,
                     ShakePlan(duration, strength, vibrato, randomness, fadeOut));
}

Tweener DOShakePosition(Transform& target, float duration, float strength, int vibrato, float randomness,
                        bool fadeOut) {
    return DOShakePosition(target, duration, Vec3(strength, strength, 0), vibrato, randomness, fadeOut);
}

Tweener DOShakeScale(Transform& target, float duration, Vec3 strength, int vibrato, float randomness,
                     bool fadeOut) {
    return Waypoints(target, &Transform::localScale, &Transform::SetLocalScale, duration,
                     ShakePlan(duration, strength, vibrato, randomness, fadeOut));
}

Tweener DOShakeScale(Transform& target, float duration, float strength, int vibrato, float randomness,
                     bool fadeOut) {
    return DOShakeScale(target, duration, Vec3(strength, strength, 0), vibrato, randomness, fadeOut);
}

Tweener DOPunchScale(Transform& target, Vec3 punch, float duration, int vibrato, float elasticity) {
    return Waypoints(target, &Transform::localScale, &Transform::SetLocalScale, duration,
                     PunchPlan(duration, punch, vibrato, elasticity));
}

} // namespace Eng::Tween
