#pragma once
#include "engine/core/Component.h"
#include "engine/core/TransformWatcher.h"
#include "engine/math/Vec.h"

#include <cstdint>
#include <vector>

class b2Body;

namespace Eng {

class Collider2D;
class PhysicsWorld2D;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };
enum class CollisionDetectionMode2D { Discrete, Continuous };

// Bit flags for Rigidbody2D::constraints().
namespace RigidbodyConstraints2D {
inline constexpr uint32_t None = 0;
inline constexpr uint32_t FreezePositionX = 1;
inline constexpr uint32_t FreezePositionY = 2;
inline constexpr uint32_t FreezeRotation = 4;
inline constexpr uint32_t FreezePosition = FreezePositionX | FreezePositionY;
inline constexpr uint32_t FreezeAll = FreezePosition | FreezeRotation;
} // namespace RigidbodyConstraints2D

// A body of the 2D simulation. Colliders on this object and on its descendants (up to the next
// Rigidbody2D) become its shapes. The body follows its Transform: a write to the transform (or an
// ancestor) teleports the body before the next step or query; after each step the engine writes
// back x, y and the z angle only.
//
// Angles and angular velocities are in degrees, counter-clockwise in world space. Settings may be
// changed at any time, also on templates and inactive objects; they take effect when the body is
// simulated.
class Rigidbody2D : public Behaviour {
public:
    Rigidbody2D() = default;
    Rigidbody2D(const Rigidbody2D&) = default; // copies the settings, never the simulation state
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return _bodyType; }
    void SetBodyType(RigidbodyType2D type);
    bool isKinematic() const { return _bodyType == RigidbodyType2D::Kinematic; }

    // Linear velocity in metres per second (setting it wakes the body).
    Vec2 velocity() const;
    void SetVelocity(Vec2 v);
    Vec2 linearVelocity() const { return velocity(); }
    void SetLinearVelocity(Vec2 v) { SetVelocity(v); }
    // Degrees per second, counter-clockwise.
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    // Forces act during the next step (Force) or change the velocity at once (Impulse). They do
    // nothing on static and kinematic bodies, and on a body that is not simulated.
    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(Vec2 force, Vec2 position, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    float gravityScale() const { return _gravityScale; }
    void SetGravityScale(float scale);

    // With useAutoMass off (the default) the body has exactly `mass` (its inertia scaled to
    // match); with it on, the mass comes from the colliders' areas and densities.
    float mass() const;
    void SetMass(float mass);
    bool useAutoMass() const { return _useAutoMass; }
    void SetUseAutoMass(bool value);

    // Linear and angular damping.
    float drag() const { return _drag; }
    void SetDrag(float drag);
    float angularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag);

    // RigidbodyConstraints2D flags. Position freezes hold the axis still through every step.
    uint32_t constraints() const { return _constraints; }
    void SetConstraints(uint32_t flags);
    bool freezeRotation() const { return (_constraints & RigidbodyConstraints2D::FreezeRotation) != 0; }
    void SetFreezeRotation(bool value);

    // A body that is not simulated takes no part in collisions or queries (its contacts end).
    bool simulated() const { return _simulated; }
    void SetSimulated(bool value);

    // Continuous collision detection (also against other moving bodies).
    CollisionDetectionMode2D collisionDetectionMode() const { return _collisionDetection; }
    void SetCollisionDetectionMode(CollisionDetectionMode2D mode);
    bool isBullet() const { return _collisionDetection == CollisionDetectionMode2D::Continuous; }
    void SetBullet(bool value) {
        SetCollisionDetectionMode(value ? CollisionDetectionMode2D::Continuous : CollisionDetectionMode2D::Discrete);
    }

    // Pose of the body in world space: position and counter-clockwise angle in degrees.
    Vec2 position() const;
    float rotation() const;
    Vec2 worldCenterOfMass() const;
    // Moves the body to `position` during the next step, sweeping through what lies between
    // (a kinematic body lands exactly there); the velocity is kept.
    void MovePosition(Vec2 position);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;
    bool IsAwake() const { return !IsSleeping(); }

    // The enabled colliders that currently belong to this body.
    std::vector<Collider2D*> GetAttachedColliders() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld2D;

    struct Pose {
        float x = 0, y = 0, angle = 0; // angle in radians
    };
    // Queues the body for the next sync when its transform moves.
    struct Watch final : TransformWatcher {
        Rigidbody2D* self = nullptr;
        void OnTransformChanged() override;
    };
    // Simulation state; never copied with the component.
    struct Runtime {
        Runtime() = default;
        Runtime(const Runtime&) {}
        Runtime& operator=(const Runtime&) { return *this; }

        PhysicsWorld2D* world = nullptr;
        b2Body* body = nullptr;
        int index = -1;          // in the world's body list
        int dirtySlot = -1;      // in the world's list of bodies for the next sync
        int stepSlot = -1;       // in the world's list of bodies with a move target or a position freeze
        bool moved = false;      // the transform moved since the last sync
        bool active = false;     // between OnEnable and OnDisable
        bool forcePose = false;  // take the transform pose at the next sync
        bool massDirty = false;
        bool hasMoveTarget = false;
        Vec2 moveTarget;
        Vec2 savedVelocity;
        Vec2 frozenPosition;
        Vec2 velocity;           // kept while there is no body
        float angularVelocity = 0; // radians per second, kept while there is no body
        std::vector<Collider2D*> colliders;
        Watch watch;
    };

    RigidbodyType2D _bodyType = RigidbodyType2D::Dynamic;
    float _gravityScale = 1.0f;
    float _mass = 1.0f;
    bool _useAutoMass = false;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    uint32_t _constraints = RigidbodyConstraints2D::None;
    bool _simulated = true;
    CollisionDetectionMode2D _collisionDetection = CollisionDetectionMode2D::Discrete;
    Runtime _rt;
};

} // namespace Eng
