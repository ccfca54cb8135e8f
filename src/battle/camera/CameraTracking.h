#pragma once
#include "src/battle/camera/CameraTrackingPayload.h"

#include "engine/core/Component.h"
#include "engine/math/Vec.h"

#include <cstdint>
#include <vector>

namespace MorvaGames::CameraBehaviours {

// The offset used for one kind of tracking request.
struct CameraOffSetData {
    CameraOffsetType offsetType = CameraOffsetType::Middle;
    Eng::Vec3 offset{};
};

// On the camera rig: follows the target of the latest CameraTrackingPayload, easing towards the
// target's position plus the offset of the request's kind, in each fixed step or after each
// frame's updates. The offset's z is the rig's depth relative to the target (desired = target +
// offset on all three axes).
class CameraTracking : public Eng::Behaviour {
public:
    enum class TypeUpdate : uint8_t {
        FixedUpdate = 0, // follow in each fixed physics step
        LateUpdate = 1,  // follow after each frame's updates
    };

    TypeUpdate typeUpdate = TypeUpdate::LateUpdate;
    float interpolationFactor = 5.0f; // per second; times dt gives the share of the way covered
    Eng::Vec3 offset{};
    bool positionFollow = true;
    bool rotationFollow = false;
    std::vector<CameraOffSetData> cameraOffSetData;

    // Follows `data.Target`; the first offset entry of `data.OffsetType` becomes the offset
    // (none keeps the current one).
    void SetTarget(CameraTrackingPayload data);

    Eng::Transform* Target() const { return _target.get(); }
    bool IsReleaseWhenSnap() const { return _isReleaseWhenSnap; }

    // Distance below which a release-on-snap request lets go.
    static constexpr float kSnapDistance = 0.01f;

protected:
    void Start() override;
    void FixedUpdate() override;
    void LateUpdate() override;

private:
    void Follow(float dt);

    Eng::Ref<Eng::Transform> _target;
    bool _isReleaseWhenSnap = false;
};

} // namespace MorvaGames::CameraBehaviours
