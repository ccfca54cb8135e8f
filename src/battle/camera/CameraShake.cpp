/*
 * Answers shake requests from the bus by tweening this object's position and counting the tweens
 * in flight. An accepted request raises the count and a completed tween lowers it, and the
 * completion that brings it to zero starts the move back to the local origin. Requests out of
 * reach return before they are counted.
 */
#include "src/battle/camera/CameraShake.h"

#include "src/core/message/DisposableExtensions.h"
#include "src/core/message/MorvaPipe.h"

#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"

namespace MorvaGames::CameraBehaviours {

using MorvaMessage::DisposableExtensions;
using MorvaMessage::MorvaPipe;

void CameraShake::Start() {
    DisposableExtensions::DisposeOnDestroy(MorvaPipe::Subscriber<CameraShakePayload>(this, &CameraShake::Shake), *this);
}

void CameraShake::Shake(CameraShakePayload data) {
    auto& self = transform();
    if (Eng::Vec3::Distance(data.TriggerPosition, self.position()) > maxLengthEffectShake) return;

    float duration = data.Duration;
    float strength = data.Strength;
    // A preset replaces both the duration and the strength of the request, never just one of them.
    switch (data.Intensity) {
    case ShakeIntensity::Medium: duration = mediumShake.duration; strength = mediumShake.strength; break;
    case ShakeIntensity::Strong: duration = strongShake.duration; strength = strongShake.strength; break;
    case ShakeIntensity::Ultra: duration = ultraShake.duration; strength = ultraShake.strength; break;
    default: break; // None, or any other value: the request's own values
    }

    ++_shakeCount;
    // The tween completes later, so its callback looks the component up through this reference and
    // does nothing when it is empty.
    Eng::Ref<CameraShake> me(this);
    Eng::Tween::DOShakePosition(self, duration, strength, kVibrato, kRandomness, true)
        .SetLink(me)
        .OnComplete([me] {
            if (auto* shake = me.get()) shake->OnShakeComplete();
        });
}

void CameraShake::OnShakeComplete() {
    --_shakeCount;
    // With two overlapping shakes, the first to end takes the count from 2 to 1 and leaves the
    // other undisturbed; the second reaches 0 and starts the return.
    if (_shakeCount <= 0) Eng::Tween::DOLocalMove(transform(), Eng::Vec3::zero(), kRestDuration).SetLink(Eng::Ref<CameraShake>(this));
}

} // namespace MorvaGames::CameraBehaviours
