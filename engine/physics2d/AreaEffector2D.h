#pragma once
#include "engine/core/Component.h"

#include <cstdint>

namespace Eng {

class PhysicsWorld2D;

// Pushes bodies inside an area (wind). Each fixed step, before the physics step, every dynamic
// body with a collider that touches one of the trigger colliders on this object, and whose
// collider's layer is in `colliderMask` (when `useColliderMask`), receives the force
// `forceMagnitude` along `forceAngle` at its centre of mass, once per effector.
class AreaEffector2D : public Behaviour {
public:
    AreaEffector2D() = default;
    AreaEffector2D(const AreaEffector2D&) = default;
    ~AreaEffector2D() override;

    // May be negative (pushes against forceAngle).
    float forceMagnitude() const { return _forceMagnitude; }
    void SetForceMagnitude(float magnitude) { _forceMagnitude = magnitude; }
    // Degrees, counter-clockwise from +x; in the effector's own frame unless useGlobalAngle.
    float forceAngle() const { return _forceAngle; }
    void SetForceAngle(float degrees) { _forceAngle = degrees; }
    bool useGlobalAngle() const { return _useGlobalAngle; }
    void SetUseGlobalAngle(bool value) { _useGlobalAngle = value; }
    uint32_t colliderMask() const { return _colliderMask; }
    void SetColliderMask(uint32_t mask) { _colliderMask = mask; }
    bool useColliderMask() const { return _useColliderMask; }
    void SetUseColliderMask(bool value) { _useColliderMask = value; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld2D;

    struct Runtime {
        Runtime() = default;
        Runtime(const Runtime&) {}
        Runtime& operator=(const Runtime&) { return *this; }
        PhysicsWorld2D* world = nullptr;
        int index = -1;
    };

    float _forceMagnitude = 0.0f;
    float _forceAngle = 0.0f;
    bool _useGlobalAngle = false;
    uint32_t _colliderMask = 0xFFFFFFFFu;
    bool _useColliderMask = true;
    Runtime _rt;
};

} // namespace Eng
