// The physics world: lifetime, the engine hook, settings and effector registration.
#include "engine/physics2d/PhysicsWorld2D.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/physics2d/AreaEffector2D.h"
#include "engine/physics2d/detail/Box2DHelpers.h"
#include "engine/physics2d/detail/ContactListener.h"

#include <box2d/box2d.h>

#include <algorithm>

namespace Eng {

using namespace PhysicsDetail;

// ---- Lifetime -------------------------------------------------------------------------------------

PhysicsWorld2D::PhysicsWorld2D()
    : _world(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f))), _listener(std::make_unique<Listener>(*this)) {
    // All bits set: every pair of layers collides until told otherwise.
    for (auto& m : _collisionMask) m = 0xFFFFFFFFu;
    // Box2D keeps these as raw pointers without owning them, so `_listener` must stay alive while
    // they are set.
    _world->SetContactListener(_listener.get());
    _world->SetContactFilter(_listener.get());
}

PhysicsWorld2D::~PhysicsWorld2D() {
    _tearingDown = true;
    // Detached first, so that no contact callback can run against the half-cleared state below.
    _world->SetContactListener(nullptr);
    _world->SetContactFilter(nullptr);
    // Components that outlive the world must not reach back into it.
    for (auto* rb : _bodies) {
        // The watcher is a member of the component, but the transform would go on notifying it.
        // Removing it and clearing `self` and `world` turns later moves, disables and destructors
        // into no-ops for this world.
        if (Transform* t = rb->_rt.watch.watched()) t->RemoveWatcher(rb->_rt.watch);
        rb->_rt.watch.self = nullptr;
        rb->_rt.dirtySlot = -1;
        rb->_rt.stepSlot = -1;
        rb->_rt.world = nullptr;
        rb->_rt.body = nullptr;
        rb->_rt.index = -1;
        rb->_rt.colliders.clear();
    }
    for (auto* c : _colliders) {
        auto& r = c->_rt;
        if (Transform* t = r.watch.watched()) t->RemoveWatcher(r.watch);
        r.watch.self = nullptr;
        r.dirtySlot = -1;
        r.world = nullptr;
        r.index = -1;
        r.rb = nullptr;
        r.body = nullptr;
        r.ownBody = false;
        r.fixtures.clear();
    }
    for (auto* e : _effectors) {
        e->_rt.world = nullptr;
        e->_rt.index = -1;
    }
    _bodies.clear();
    _bodyTransforms.clear();
    _bodySlots.clear();
    _colliders.clear();
    _colliderTransforms.clear();
    _effectors.clear();
    _massDirty.clear();
    _dirtyBodies.clear();
    _dirtyColliders.clear();
    _stepBodies.clear();
    _stayCandidates.clear();
    // Releasing these may free colliders (and their objects); they no longer see this world.
    _deferred.clear();
    _events.clear();
    _pairs.clear();
    // Destroying the b2World frees its bodies and fixtures, so it comes after the components'
    // pointers to them have been cleared.
    _world.reset();
}

PhysicsWorld2D& PhysicsWorld2D::Get() {
    Engine& engine = Engine::Current();
    PhysicsWorld2D& w = engine.Service<PhysicsWorld2D>();
    // Hooks the world in once per engine. The new handler wraps the previous one, which runs
    // first, so other users of the hook keep working. It captures the world by reference and
    // therefore relies on the service living as long as the hook can be called.
    if (!w._hooked) {
        w._hooked = true;
        auto previous = engine.hooks().physicsStep;
        engine.hooks().physicsStep = [&w, previous](float dt) {
            if (previous) previous(dt);
            w.FixedStep(dt);
        };
    }
    return w;
}

// Box2D is locked during its step, when bodies and fixtures must not be created or destroyed.
// Changes that arrive then go through Defer.
bool PhysicsWorld2D::Locked() const { return _world->IsLocked(); }

void PhysicsWorld2D::Defer(std::function<void()> fn) { _deferred.push_back(std::move(fn)); }

void PhysicsWorld2D::RunDeferred() {
    // Each round takes the whole list, so a change may defer further ones without disturbing the
    // loop; they run in the next round. The limit stops a change that keeps deferring itself: it
    // runs eight times and its next copy waits for a later call.
    for (int round = 0; round < 8 && !_deferred.empty(); ++round) {
        auto list = std::move(_deferred);
        _deferred.clear();
        for (auto& fn : list) {
            // A change that throws is logged and does not stop the rest.
            try {
                fn();
            } catch (...) {
                Log::Exception(std::current_exception(), "Physics change");
            }
        }
    }
}

// ---- Settings -------------------------------------------------------------------------------------

void PhysicsWorld2D::SetGravity(Vec2 gravity) {
    if (!Finite(gravity)) return;
    _gravity = gravity;
    if (Locked()) {
        // Reads `_gravity` when it runs, so after several changes during one step the last one
        // counts.
        Defer([this] { _world->SetGravity(ToB2(_gravity)); });
        return;
    }
    _world->SetGravity(ToB2(gravity));
}

void PhysicsWorld2D::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) {
        Log::Error("IgnoreLayerCollision: layers must be in the range 0 to 31");
        return;
    }
    // Both rows are updated to keep the matrix symmetric: ignoring layers 3 and 5 clears bit 5 in
    // row 3 and bit 3 in row 5. With equal layers both lines touch the same bit.
    const uint32_t before1 = _collisionMask[layer1], before2 = _collisionMask[layer2];
    if (ignore) {
        _collisionMask[layer1] &= ~(1u << layer2);
        _collisionMask[layer2] &= ~(1u << layer1);
    } else {
        _collisionMask[layer1] |= 1u << layer2;
        _collisionMask[layer2] |= 1u << layer1;
    }
    // Only a real change marks the two layers for refiltering; marks from earlier calls are kept.
    if (before1 != _collisionMask[layer1] || before2 != _collisionMask[layer2])
        _refilterLayers |= (1u << layer1) | (1u << layer2);
}

bool PhysicsWorld2D::GetIgnoreLayerCollision(int layer1, int layer2) const {
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return false;
    // The matrix is symmetric, so one row is enough.
    return ((_collisionMask[layer1] >> layer2) & 1u) == 0;
}

uint32_t PhysicsWorld2D::GetLayerCollisionMask(int layer) const {
    if (layer < 0 || layer > 31) return 0;
    return _collisionMask[layer];
}

void PhysicsWorld2D::SetLayerCollisionMask(int layer, uint32_t mask) {
    if (layer < 0 || layer > 31) {
        Log::Error("SetLayerCollisionMask: the layer must be in the range 0 to 31");
        return;
    }
    // Going pair by pair keeps rows and columns in agreement: a mask of 0 for layer 2 also clears
    // bit 2 in every other row.
    for (int other = 0; other < 32; ++other) IgnoreLayerCollision(layer, other, ((mask >> other) & 1u) == 0);
}

int PhysicsWorld2D::touchingPairCount() const {
    int n = 0;
    // A pair with a zero `count` is still included while `suspect` is set.
    for (auto& [key, p] : _pairs)
        if (p.count > 0 || p.suspect) ++n;
    return n;
}

// ---- Effectors ------------------------------------------------------------------------------------

void PhysicsWorld2D::AddEffector(AreaEffector2D& e) {
    // `index` is the slot in `_effectors` and doubles as the registered flag, so adding twice has
    // no effect.
    if (e._rt.index >= 0) return;
    e._rt.world = this;
    e._rt.index = static_cast<int>(_effectors.size());
    _effectors.push_back(&e);
}

void PhysicsWorld2D::RemoveEffector(AreaEffector2D& e) {
    const int index = e._rt.index;
    if (index < 0) return;
    // Keep the registration order (effectors are few).
    _effectors.erase(_effectors.begin() + index);
    // The later effectors moved down one slot: removing index 1 of four turns 2 and 3 into 1 and
    // 2.
    for (size_t i = static_cast<size_t>(index); i < _effectors.size(); ++i) _effectors[i]->_rt.index = static_cast<int>(i);
    // Back to unregistered, so the destructor after a disable finds no world and does nothing.
    e._rt.index = -1;
    e._rt.world = nullptr;
}

} // namespace Eng
