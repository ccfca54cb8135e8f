#pragma once
#include "engine/core/Component.h"
#include "engine/input/Input.h"
#include "engine/math/Quat.h"

// Tilts its object with the device's motion: each frame it turns a little (factor 0.05) towards
// angles taken from the acceleration, within the limits. Idle on a device without a gyroscope.
class RotateObjectWithGyro : public Eng::Behaviour {
public:
    bool gyroEnabled = false;
    Eng::Gyroscope gyro;
    float minYAngle = -10;
    float maxYAngle = 10;
    float minXAngle = -4;
    float maxXAngle = 4;

    static constexpr float kFollowFactor = 0.05f;

    // The rotation the object turns towards for an acceleration in units of gravity:
    // x = clamp(acc.y * 6), y = clamp(acc.x * 12), z = 0 (degrees).
    Eng::Quat TargetRotation(Eng::Vec3 acceleration) const;

protected:
    void Start() override;
    void Update() override;
};
