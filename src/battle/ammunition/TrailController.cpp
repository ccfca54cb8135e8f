/*
 * Freezes and releases a projectile's body and trail, with isPaused making a repeated Pause or
 * Resume harmless to the saved motion.
 */
#include "src/battle/ammunition/TrailController.h"

namespace MorvaGames::Velk43::Ammunition {

void TrailController::Awake() {
    if (auto* t = trail.get()) t->emitting = false;
}

void TrailController::OnEnable() {
    if (auto* t = trail.get()) {
        // Points left from an earlier flight would otherwise be joined to the place where the
        // object is enabled now.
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
        // Both velocities are read before they are zeroed below; a second Pause without the guard
        // would save zeros.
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
