/*
 * Sets the z angle of 2D graphics each frame, and freezes or releases a projectile's body and
 * trail. Both OnUpdate methods turn a direction into degrees with atan2 and skip the frame when a
 * reference is gone or the direction is too short to give an angle. Pause and Resume are a pair
 * guarded by isPaused: the first saves the motion that the second restores.
 */
#include "src/battle/ammunition/ProjectileGraphics.h"

#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"

#include <cmath>

namespace MorvaGames::Velk43::Ammunition {

void FaceVelocity2D::OnUpdate() {
    auto* body = rb.get();
    auto* g = graphic.get();
    if (!body || !g) return;
    const Eng::Vec2 v = body->velocity();
    // The limit is on the squared speed, so below about 0.03 units per second the graphic keeps
    // its last angle.
    if (v.sqrMagnitude() <= 0.001f) return;
    // With the default offset of -90, flight straight up gives 90 - 90 = 0 and flight to the right
    // gives -90, so the graphic's local up side leads.
    const float angle = std::atan2(v.y, v.x) * Eng::Mathf::Rad2Deg + rotationOffset;
    g->SetRotation(Eng::Quat::Euler(0.0f, 0.0f, angle));
}

void LookAt2D::OnUpdate() {
    auto* t = target.get();
    if (!t) return;
    const Eng::Vec3 from = transform().position();
    const Eng::Vec3 to = t->position();
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    if (dx * dx + dy * dy < 1e-4f) return;
    float wanted = std::atan2(dy, dx) * Eng::Mathf::Rad2Deg;
    // atan2 measures from the right axis; for a target straight above, 90 - 90 = 0 leaves the up
    // axis pointing at it.
    if (forward == ForwardAxis::Up) wanted -= 90.0f;
    wanted += angleOffset;
    if (ignoreZFlip) {
        transform().SetRotation(Eng::Quat::Euler(0.0f, 0.0f, wanted));
        return;
    }
    const float current = transform().eulerAngles().z;
    // Turns the short way across 360: from 350 to 10 is 20 degrees. At 720 degrees per second a
    // 0.02 s frame covers at most 14.4 of them.
    const float next = Eng::Mathf::MoveTowardsAngle(current, wanted, rotateSpeed * Eng::Time::deltaTime());
    transform().SetRotation(Eng::Quat::Euler(0.0f, 0.0f, next));
}

void TrailController::Awake() {
    if (auto* t = trail.get()) t->emitting = false;
}

void TrailController::OnEnable() {
    if (auto* t = trail.get()) {
        t->Clear();
        t->emitting = true;
    }
}

void TrailController::OnDisable() {
    if (auto* t = trail.get()) t->emitting = false;
}

void TrailController::Pause() {
    if (isPaused) return;
    if (auto* body = rb2D.get()) {
        savedVelocity = body->velocity();
        savedAngularVelocity = body->angularVelocity();
        body->SetVelocity(Eng::Vec2{});
        body->SetAngularVelocity(0.0f);
        body->SetSimulated(false);
    }
    if (auto* t = trail.get()) t->emitting = false;
    isPaused = true;
}

void TrailController::Resume() {
    if (!isPaused) return;
    if (auto* body = rb2D.get()) {
        body->SetSimulated(true);
        body->SetVelocity(savedVelocity);
        body->SetAngularVelocity(savedAngularVelocity);
    }
    if (auto* t = trail.get()) {
        t->Clear();
        t->emitting = true;
    }
    isPaused = false;
}

} // namespace MorvaGames::Velk43::Ammunition
