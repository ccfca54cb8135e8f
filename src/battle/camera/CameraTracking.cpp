/*
 * Eases the rig towards a target received over the bus. A request stores the target, the release
 * flag and the matching offset; after that, whichever update hook typeUpdate selects runs Follow
 * with its own time step. Follow returns at once while there is no target, so the rig rests until
 * the next request.
 */
#include "src/battle/camera/CameraTracking.h"

#include "src/core/message/DisposableExtensions.h"
#include "src/core/message/MorvaPipe.h"

#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quat.h"

namespace MorvaGames::CameraBehaviours {

using MorvaMessage::DisposableExtensions;
using MorvaMessage::MorvaPipe;

void CameraTracking::Start() {
    DisposableExtensions::DisposeOnDestroy(MorvaPipe::Subscriber<CameraTrackingPayload>(this, &CameraTracking::SetTarget),
                                           *this);
}

void CameraTracking::SetTarget(CameraTrackingPayload data) {
    _target = data.Target;
    _isReleaseWhenSnap = data.IsReleaseWhenSnap;
    for (const auto& entry : cameraOffSetData) {
        if (entry.offsetType == data.OffsetType) {
            offset = entry.offset;
            break;
        }
    }
}

void CameraTracking::FixedUpdate() {
    if (typeUpdate == TypeUpdate::FixedUpdate) Follow(Eng::Time::fixedDeltaTime());
}

void CameraTracking::LateUpdate() {
    if (typeUpdate == TypeUpdate::LateUpdate) Follow(Eng::Time::deltaTime());
}

void CameraTracking::Follow(float dt) {
    Eng::Transform* target = _target.get();
    if (!target) return;
    auto& rig = transform();
    // With a factor of 5 and a step of 0.02 s, t is 0.1, a tenth of the remaining way; the clamp
    // keeps a long frame from overshooting.
    const float t = Eng::Mathf::Clamp01(interpolationFactor * dt);
    if (positionFollow) {
        const Eng::Vec3 desired = target->position() + offset;
        const Eng::Vec3 position = rig.position();
        const Eng::Vec3 next = position + (desired - position) * t;
        rig.SetPosition(next);
        // Easing covers only a share of the gap in a step, so arrival is judged by a small
        // distance instead of equality.
        if (_isReleaseWhenSnap && Eng::Vec3::Distance(next, desired) < kSnapDistance) {
            _target.Reset();
            _isReleaseWhenSnap = false;
        }
    }
    // The target is tested again because the release above may just have emptied it.
    if (rotationFollow && _target) rig.SetRotation(Eng::Quat::Slerp(rig.rotation(), target->rotation(), t));
}

} // namespace MorvaGames::CameraBehaviours
