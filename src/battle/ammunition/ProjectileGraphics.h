#pragma once
// Small companions of projectiles and guns: graphics that face the flight or a target, the
// trail's pause, and two marker types.
#include "src/battle/entity_system/EntityBehaviour.h"

#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/Renderers.h"

#include <cstdint>

namespace MorvaGames::Velk43::Ammunition {

// Turns `graphic` to the body's flight direction (plus rotationOffset) while it moves.
class FaceVelocity2D : public EntitySystem::EntityBehaviour {
public:
    Eng::Ref<Eng::Rigidbody2D> rb;
    Eng::Ref<Eng::Transform> graphic;
    float rotationOffset = -90.0f;

    void OnUpdate() override;
};

// Which local axis points at the target.
enum class ForwardAxis : int32_t { Right = 0, Up = 1 };

// Points this object at `target`: at once with ignoreZFlip, else turning at rotateSpeed.
class LookAt2D : public EntitySystem::EntityBehaviour {
public:
    Eng::Ref<Eng::Transform> target;
    float rotateSpeed = 720.0f; // degrees per second
    ForwardAxis forward = ForwardAxis::Right;
    float angleOffset = 0.0f;
    bool ignoreZFlip = false;

    void OnUpdate() override;
};

// Freezes a projectile with its trail (Pause) and lets it fly on (Resume); the trail is
// cleared and emits while the projectile is enabled.
class TrailController : public Eng::Behaviour {
public:
    Eng::Ref<Eng::Rigidbody2D> rb2D;
    Eng::Ref<Eng::TrailRenderer> trail;
    Eng::Vec2 savedVelocity;
    float savedAngularVelocity = 0.0f;
    bool isPaused = false;

    void Pause();
    void Resume();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

// Marker types without behaviour.
class Aircraft : public EntitySystem::EntityBehaviour {};
class BulletExplode : public Eng::Behaviour {};

} // namespace MorvaGames::Velk43::Ammunition
