#pragma once
// Tweens of a Transform's pose. Each is tied to the transform: once its object is destroyed the
// tween is killed at its next update. See Tween.h for the timing rules.
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace Eng {

enum class RotateMode {
    Fast,          // each Euler angle turns the shorter way (at most 180 degrees)
    FastBeyond360, // the Euler angles run straight to the given values (720 turns twice)
};

namespace Tween {

// Moves. With `snapping`, every component is rounded to a whole number on each update.
Tweener DOLocalMove(Transform& target, Vec3 to, float duration, bool snapping = false);
Tweener DOMove(Transform& target, Vec3 to, float duration, bool snapping = false);
// One axis of the local position; the other axes are left as they are at each update.
Tweener DOLocalMoveX(Transform& target, float to, float duration, bool snapping = false);
Tweener DOLocalMoveY(Transform& target, float to, float duration, bool snapping = false);

// Local scale.
Tweener DOScale(Transform& target, Vec3 to, float duration);
Tweener DOScale(Transform& target, float to, float duration);

// Local rotation, by Euler angles in degrees (ending exactly on `euler`) or by a quaternion
// (spherical, the shorter arc).
Tweener DOLocalRotate(Transform& target, Vec3 euler, float duration, RotateMode mode = RotateMode::Fast);
Tweener DOLocalRotateQuaternion(Transform& target, Quat to, float duration);

// Shakes around the start value and ends exactly on it. `vibrato` is the number of swings per
// second, `randomness` (0..180 degrees) how far each swing may turn from the opposite of the
// previous one; with `fadeOut` the swings shrink to nothing. A float strength shakes x and y.
// Shakes use the Linear ease unless SetEase says otherwise; the directions come from Eng::Random.
Tweener DOShakePosition(Transform& target, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                        bool fadeOut = true);
Tweener DOShakePosition(Transform& target, float duration, float strength = 1, int vibrato = 10,
                        float randomness = 90, bool fadeOut = true);
Tweener DOShakeScale(Transform& target, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                     bool fadeOut = true);
Tweener DOShakeScale(Transform& target, float duration, float strength = 1, int vibrato = 10,
                     float randomness = 90, bool fadeOut = true);

// A punch of the local scale by `punch`, swinging back and forth `vibrato` times per second
// (the back swings scaled by `elasticity`, 0..1) and ending exactly on the start scale.
Tweener DOPunchScale(Transform& target, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);

} // namespace Tween
} // namespace Eng
