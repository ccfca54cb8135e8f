/*
 * Launches shells on a ballistic arc and supplies the maths for aiming them. Using() starts the
 * reload timer and either fires at once or leaves the launch to OnUpdate after fireDelay; OnUpdate
 * then drives the states until Cooldown makes the piece Ready again. The barrel's local z rotation
 * is the one source of the angle, shared by Fire and CalculateRange.
 */
#include "src/battle/ammunition/Mortar.h"

#include "src/battle/ammunition/Ballistic.h"
#include "src/battle/camera/CameraShakePayload.h"
#include "src/core/message/MorvaPipe.h"
#include "src/core/pool/QuonPoolManager.h"

#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"

#include <cmath>

namespace MorvaGames::Velk43::Ammunition {

namespace {
// Degrees to radians as the aiming and launch maths use it.
constexpr float kDegToRad = 0.017453292f;
// Below this horizontal distance the low-arc formula divides by (almost) zero.
constexpr float kMinHorizontalDistance = 1e-5f;
} // namespace

void Mortar::Awake() {
    AmountBullet = amountBulletMax;
    ChangeState(WeaponState::Ready);
}

void Mortar::Using() {
    if (weaponState != WeaponState::Ready) return;
    CurrentCoolDown = weaponStat.timeCoolDown;
    // Set before the delay starts, so that Rotate is locked and the shell leaves at the angle held
    // when the order came.
    ChangeState(WeaponState::Using);
    if (fireDelay > 0.0f) {
        fireDelayTimer = 0.0f;
        isWaitingToFire = true;
    } else {
        Fire();
    }
}

void Mortar::OnUpdate() {
    if (isWaitingToFire) {
        fireDelayTimer += Eng::Time::deltaTime();
        if (fireDelayTimer >= fireDelay) {
            isWaitingToFire = false;
            Fire();
        }
        // The state is already Using during the delay, so falling through would run AfterShot
        // before the launch. It also leaves AfterShot to the frame after a delayed shot.
        return;
    }
    switch (weaponState) {
    case WeaponState::Reloading: Cooldown(); break;
    case WeaponState::IntervalUsing: IntervalStep(); break;
    case WeaponState::Using: AfterShot(); break;
    default: break;
    }
}

void Mortar::Cooldown() {
    CurrentCoolDown -= Eng::Time::deltaTime();
    // CurrentCoolDown is not reset here: Using() sets it.
    if (CurrentCoolDown <= 0.0f) {
        AmountBullet = amountBulletMax;
        ChangeState(WeaponState::Ready);
    }
}

void Mortar::Fire() {
    // A delayed launch can come due after the piece was destroyed, since the waiting branch of
    // OnUpdate does not look at the state.
    if (weaponState == WeaponState::Destroyed) return;
    Ballistic* templateBallistic = ballistic.get();
    if (templateBallistic) {
        Eng::GameObject* shell = QuonPool::QuonPoolManager::Take(&templateBallistic->gameObject(), false);
        const Eng::Vec3 muzzle = fireTransform ? fireTransform->position() : transform().position();
        // Placed before it is activated, so the shell does not appear where an earlier use left
        // it.
        shell->transform().SetPositionAndRotation(muzzle, Eng::Quat::identity());
        currentBallistic = shell->GetComponent<Ballistic>();
        const float radians = BarrelAngle() * kDegToRad;
        shell->SetActive(true);
        if (auto* body = shell->GetComponent<Eng::Rigidbody2D>()) {
            // At speed 50 and 30 degrees this gives about 43.3 across and 25 up; a piece facing
            // left turns the 43.3 into -43.3.
            float vx = initialVelocity * std::cos(radians);
            const float vy = initialVelocity * std::sin(radians);
            if (weaponDirection == WeaponDirection::Left) vx = -vx;
            body->SetVelocity(Eng::Vec2{vx, vy});
        }
    }
    for (auto& particles : firingParticles)
        if (auto* fx = particles.get()) fx->Play();
    if (isPowerShot) {
        MorvaMessage::MorvaPipe::Publish(CameraBehaviours::CameraShakePayload{
            0.0f, 0.0f, CameraBehaviours::ShakeIntensity::Medium, transform().position()});
    }
    PlayOnce(AcUsing);
}

void Mortar::Rotate(float angle) {
    if (weaponState == WeaponState::Using || weaponState == WeaponState::IntervalUsing) return;
    if (auto* barrel = mortarBarrel.get()) barrel->SetLocalEulerAngles(Eng::Vec3{0.0f, 0.0f, angle});
}

float Mortar::BarrelAngle() const {
    const Eng::Transform* barrel = mortarBarrel.get();
    if (!barrel) return 0.0f;
    float angle = barrel->localEulerAngles().z;
    // Euler angles read in [0, 360); a barrel below the horizon reads as a negative angle.
    if (angle > 180.0f) angle -= 360.0f;
    return angle;
}

float Mortar::CalculateRange() const {
    // Holds for a target level with the muzzle: speed 50, 45 degrees and gravity 9.81 give about
    // 254.8 units.
    return initialVelocity * initialVelocity * std::sin(2.0f * BarrelAngle() * kDegToRad) / gravity;
}

float Mortar::CalculateFiringAngle(float horizontalDistance, float targetY, float minAngle, float maxAngle) const {
    const float v = initialVelocity;
    const float g = gravity;
    const float x = horizontalDistance;
    const float muzzleY = fireTransform ? fireTransform->position().y : transform().position().y;
    const float h = targetY - muzzleY;
    const float v2 = v * v;
    // The discriminant of the trajectory equation; below 0 no angle reaches the target at this
    // speed, and the square root further down would be a NaN.
    const float d = v2 * v2 - g * (g * x * x + 2.0f * h * v2);
    if (d < 0.0f) return maxAngle;
    // A target straight above or below the muzzle (or a zero gravity) has no low arc by this
    // formula: answer the steepest allowed angle rather than a NaN that would poison the shell.
    const float denominator = g * x;
    // The comparison is negated so that a NaN distance is caught as well.
    if (!(std::fabs(x) >= kMinHorizontalDistance) || !std::isfinite(denominator) || denominator == 0.0f)
        return maxAngle;
    // Subtracting the root picks the lower of the two arcs. Speed 50, gravity 9.81, distance 100
    // and a level target give atan(200.5 / 981), about 11.6 degrees.
    const float angle = std::atan((v2 - std::sqrt(d)) / denominator) * Eng::Mathf::Rad2Deg;
    if (!std::isfinite(angle)) return maxAngle;
    return Eng::Mathf::Clamp(angle, minAngle, maxAngle);
}

} // namespace MorvaGames::Velk43::Ammunition
