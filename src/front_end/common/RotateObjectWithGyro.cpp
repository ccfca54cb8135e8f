/*
 * Turns the object towards a tilt computed from the acceleration; the gyroscope check in Start
 * only decides whether Update does anything.
 */
#include "src/front_end/common/RotateObjectWithGyro.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"

void RotateObjectWithGyro::Start() {
    gyro = Eng::Input::gyro();
    if (!gyro.supported) return;
    Eng::Input::SetGyroEnabled(true);
    gyro = Eng::Input::gyro();
    gyroEnabled = true;
}

Eng::Quat RotateObjectWithGyro::TargetRotation(Eng::Vec3 acceleration) const {
    // With the default limits, acceleration.y of 0.5 gives 3 degrees, while 1 gives 6 and is held
    // at 4.
    const float x = Eng::Mathf::Clamp(acceleration.y * 6.0f, minXAngle, maxXAngle);
    const float y = Eng::Mathf::Clamp(acceleration.x * 12.0f, minYAngle, maxYAngle);
    return Eng::Quat::Euler(x, y, 0);
}

void RotateObjectWithGyro::Update() {
    if (!gyroEnabled) return;
    Eng::Transform& t = transform();
    t.SetRotation(Eng::Quat::Slerp(t.rotation(), TargetRotation(Eng::Input::acceleration()), kFollowFactor));
}
