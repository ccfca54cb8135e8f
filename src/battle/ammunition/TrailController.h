#pragma once
#include "engine/core/Component.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/Renderers.h"

namespace MorvaGames::Velk43::Ammunition {

// Freezes a projectile with its trail (Pause) and lets it fly on (Resume); the trail is
// cleared and emits while the projectile is enabled.
class TrailController : public Eng::Behaviour {
public:
    Eng::Ref<Eng::Rigidbody2D> rb2D;
    Eng::Ref<Eng::TrailRenderer> trail;
    Eng::Vec2 savedVelocity;
    float savedAngularVelocity = 0.0f;
    bool isPaused = false;

    // Remembers and stops the body's motion and the trail; nothing when already paused.
    void Pause();
    // Restores the motion and restarts a cleared trail; nothing when not paused.
    void Resume();


protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace MorvaGames::Velk43::Ammunition
