#pragma once
// Forwards Box2D's contact callbacks and contact filter to the physics world.
#include "engine/physics2d/PhysicsWorld2D.h"

#include <box2d/box2d.h>

namespace Eng {

class PhysicsWorld2D::Listener : public b2ContactListener, public b2ContactFilter {
public:
    explicit Listener(PhysicsWorld2D& world) : _w(world) {}
    void BeginContact(b2Contact* contact) override { _w.OnBeginContact(contact); }
    void EndContact(b2Contact* contact) override { _w.OnEndContact(contact); }
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override { return _w.ShouldCollide(a, b); }

private:
    PhysicsWorld2D& _w;
};

} // namespace Eng
