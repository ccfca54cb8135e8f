#pragma once
#include "engine/math/Vec.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/Rigidbody2D.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class b2World;
class b2Body;
class b2Fixture;
class b2Contact;

namespace Eng {

class Rigidbody2D;
class AreaEffector2D;
class Transform;

// The Box2D world of one engine (Engine::Service), driven by the engine's physics hook once
// per fixed step:
//   1. push changed transforms to the bodies (a transform write teleports its body), rebuild
//      changed shapes, re-filter changed layers;
//   2. area effectors;
//   3. per-axis position freezes and MovePosition set up; Box2D step (8 velocity, 3 position
//      iterations);
//   4. write back x, y and the z angle of every moved body (z position and the X/Y Euler angles
//      are kept, so a body turned 180 degrees about Y keeps facing -x);
//   5. dispatch the contact events buffered during the step, and those of colliders that left
//      the simulation since the last dispatch, with the world unlocked: enters and exits in the
//      order they happened, then stays.
// Events go to the enabled components of the collider's object and of its body's object. An
// event whose collider has left the simulation (disabled, deactivated, destroyed) before it is
// dispatched is dropped, and so is the exit of an enter that was dropped; a receiver that became
// inactive or destroyed earlier in the dispatch is skipped.
//
// Changing a shape, its body or a body type keeps touching pairs touching: their exit is only
// sent when the pair no longer touches after the next step. Leaving the simulation sends exits.
//
// A sync touches only what changed: bodies and colliders are queued by their transforms' change
// notifications and by their own settings; a change of the layers or of the collision matrix
// looks at every collider. Physics clears Transform::hasChanged on the transforms of bodies and
// colliders once it has taken their poses.
class PhysicsWorld2D {
public:
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;

    PhysicsWorld2D();
    ~PhysicsWorld2D();
    PhysicsWorld2D(const PhysicsWorld2D&) = delete;
    PhysicsWorld2D& operator=(const PhysicsWorld2D&) = delete;

    // The world of the current engine; the first call installs its step hook.
    static PhysicsWorld2D& Get();

    // One fixed step of `dt` seconds (the engine calls this).
    void FixedStep(float dt);
    // Pushes changed transforms, shapes and layers to Box2D.
    void SyncTransforms();

    Vec2 gravity() const { return _gravity; }
    void SetGravity(Vec2 gravity);

    void IgnoreLayerCollision(int layer1, int layer2, bool ignore);
    bool GetIgnoreLayerCollision(int layer1, int layer2) const;
    uint32_t GetLayerCollisionMask(int layer) const;
    void SetLayerCollisionMask(int layer, uint32_t mask);

    std::vector<Collider2D*> OverlapCircleAll(Vec2 point, float radius, uint32_t layerMask);
    void OverlapCircleAll(Vec2 point, float radius, std::vector<Collider2D*>& results, uint32_t layerMask);
    std::vector<Collider2D*> OverlapPointAll(Vec2 point, uint32_t layerMask);
    // The oldest collider of OverlapCircleAll / OverlapPointAll, found without a list of its own.
    Collider2D* OverlapCircle(Vec2 point, float radius, uint32_t layerMask);
    Collider2D* OverlapPoint(Vec2 point, uint32_t layerMask);
    RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask);
    std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask);

    int bodyCount() const { return static_cast<int>(_bodies.size()); }
    int colliderCount() const { return static_cast<int>(_colliders.size()); }
    // Collider pairs that currently touch.
    int touchingPairCount() const;
    // Fixed steps run so far.
    uint64_t stepCount() const { return _stepCount; }
    // The underlying Box2D world (for tools and benchmarks; game code never needs it).
    b2World& box2d() { return *_world; }

private:
    friend class Rigidbody2D;
    friend class Collider2D;
    friend class AreaEffector2D;
    class Listener;

    using Pose = Rigidbody2D::Pose;
    enum class EndMode { Definite, Suspect };
    struct PairState {
        std::shared_ptr<Collider2D> a, b; // a has the lower instance id
        int count = 0;          // touching Box2D contacts between the two
        bool touching = false;  // an enter was queued and no exit yet
        bool delivered = false; // the enter reached the receivers and no exit yet
        bool suspect = false;   // stopped touching by a rebuild; decided after the next step
        bool sensor = false;
        int pending = 0;        // queued events that refer to this pair
        uint64_t enterStep = 0;
    };
    // A pair whose enter was delivered and no exit yet (the pairs that may get stay events).
    struct StayCandidate {
        uint64_t key;
        PairState* pair;
    };
    struct Event {
        bool enter = true;
        bool sensor = false;
        uint64_t key = 0;
        std::shared_ptr<Collider2D> a, b;
        std::weak_ptr<Object> rbA, rbB; // the colliders' bodies when the event was queued
        int pointCount = 0;
        Vec2 points[2];
        float separations[2] = {0, 0};
        Vec2 normalAB;  // from a towards b
        Vec2 velocityBA; // velocity of b relative to a
    };

    // Component entry points.
    void AddBody(Rigidbody2D& rb);       // OnEnable
    void RemoveBody(Rigidbody2D& rb);    // OnDisable
    void DestroyBody(Rigidbody2D& rb);   // OnDestroy / destructor
    void ApplyBodySettings(Rigidbody2D& rb);
    void ApplyBodyEnabled(Rigidbody2D& rb);
    void ApplyMass(Rigidbody2D& rb);
    void SetBodyVelocity(Rigidbody2D& rb, Vec2 v);
    void SetBodyAngularVelocity(Rigidbody2D& rb, float radPerSec);
    void ApplyForce(Rigidbody2D& rb, Vec2 force, const Vec2* point, ForceMode2D mode);
    void MarkMass(Rigidbody2D& rb);
    void ApplyTorque(Rigidbody2D& rb, float torque, ForceMode2D mode);
    void SetBodyAwake(Rigidbody2D& rb, bool awake);
    void AddCollider(Collider2D& c);     // OnEnable
    void RemoveCollider(Collider2D& c);  // OnDisable / destructor
    void AddEffector(AreaEffector2D& e);
    void RemoveEffector(AreaEffector2D& e);
    bool IsTouching(const Collider2D& a, const Collider2D& b) const;

    // Runs `fn` now, or after the step when Box2D is locked.
    bool Locked() const;
    void Defer(std::function<void()> fn);
    void RunDeferred();

    // Sync: every body and collider when `full`, every collider after a layer or matrix change,
    // else the queued ones.
    void Sync(bool full);
    void SyncBody(Rigidbody2D& rb);
    void SyncCollider(Collider2D& c);
    // The next sync looks at these (each once, in list order).
    void QueueBody(Rigidbody2D& rb);
    void QueueCollider(Collider2D& c);
    void UnqueueBody(Rigidbody2D& rb);
    void UnqueueCollider(Collider2D& c);
    // Transform change notifications (the write-back's own writes are not news).
    void OnBodyMoved(Rigidbody2D& rb);
    void OnColliderMoved(Collider2D& c);
    // Bodies PreStep and PostStep look at: those with a move target or a position freeze.
    void UpdateStepBody(Rigidbody2D& rb);
    void EnsureBody(Rigidbody2D& rb);
    void Attach(Collider2D& c);
    void Detach(Collider2D& c, EndMode mode);
    void UpdateShape(Collider2D& c, bool force);
    void BuildFixtures(Collider2D& c, const Collider2D::Affine& map);
    void DestroyFixtures(Collider2D& c, EndMode mode);
    Collider2D::Affine ShapeMap(Collider2D& c) const;
    static Pose PoseOf(const Transform& t);
    static Rigidbody2D* FindBody(const Collider2D& c);
    void Teleport(b2Body* body, const Pose& p);
    static void WakeTouching(b2Body* body);
    void Refilter(Collider2D& c);

    // Step
    void ApplyEffectors();
    void PreStep(float dt);
    void PostStep();
    void WriteBack();

    // Contacts
    void OnBeginContact(b2Contact* contact);
    void OnEndContact(b2Contact* contact);
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) const;
    void QueueExit(uint64_t key, PairState& p, std::vector<Event>& into);
    void ForgetPairsOf(const Collider2D& c);
    static void FillContact(Event& e, b2Contact* contact, bool swapped);
    static std::weak_ptr<Object> WeakBody(const Collider2D& c);
    void ResolveSuspects(std::vector<Event>& into);
    void Dispatch(std::vector<Event>& events);
    void DispatchStays();
    void AddStayCandidate(uint64_t key, PairState& p);
    void RemoveStayCandidate(uint64_t key);
    void Deliver(const Event& e, bool enter, bool stay);
    void EraseIfIdle(uint64_t key);
    bool InSimulation(const Collider2D& c) const;

    // Queries
    bool Accepts(const Collider2D* c, uint32_t layerMask) const;
    static bool FixtureContains(b2Fixture* f, Vec2 point);
    // Each fills `out` (cleared first).
    void PointQuery(Vec2 point, uint32_t layerMask, std::vector<Collider2D*>& out);
    void CircleQuery(Vec2 point, float radius, uint32_t layerMask, std::vector<Collider2D*>& out);
    void CastRay(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask, bool all,
                 std::vector<RaycastHit2D>& hits);
    // A collider on a cast ray, at its nearest hit.
    struct RayFound {
        Collider2D* c;
        Vec2 point, normal;
        float fraction;
    };
    float WorldReach(Vec2 origin);
    void RecomputeBounds();
    void ExpandBounds(b2Body* body);
    void WakeOverlapping(b2Body* body);

    std::unique_ptr<b2World> _world;
    std::unique_ptr<Listener> _listener;
    Vec2 _gravity{0.0f, -9.81f};
    uint32_t _collisionMask[32];
    uint32_t _refilterLayers = 0;

    // Per body, in the body list's order: what the write-back reads for every body.
    struct BodySlot {
        b2Body* body;
        Pose synced; // the pose last pushed to or read from the body
    };
    std::vector<Rigidbody2D*> _bodies;        // bodies that exist in Box2D
    std::vector<Transform*> _bodyTransforms;  // their transforms, same order
    std::vector<BodySlot> _bodySlots;         // same order
    std::vector<Collider2D*> _colliders;      // registered (enabled, active) colliders
    std::vector<Transform*> _colliderTransforms;
    std::vector<AreaEffector2D*> _effectors;
    std::vector<Rigidbody2D*> _massDirty;
    std::vector<Rigidbody2D*> _dirtyBodies;      // queued for the next sync (nullptr: taken out)
    std::vector<Collider2D*> _dirtyColliders;
    std::vector<Rigidbody2D*> _syncBodyBuffer;   // the queued lists a sync works through
    std::vector<Collider2D*> _syncColliderBuffer;
    std::vector<Rigidbody2D*> _stepBodies;       // bodies with a move target or a position freeze
    std::vector<StayCandidate> _stayCandidates;  // by key
    const Rigidbody2D* _writingBack = nullptr;   // the body whose pose the write-back is writing

    std::map<uint64_t, PairState> _pairs;
    static constexpr size_t kSparePairs = 256;
    std::vector<std::map<uint64_t, PairState>::node_type> _sparePairs; // nodes of ended pairs, emptied
    std::vector<Event> _events;
    // Storage kept from one step to the next (empty between uses; a nested use makes its own).
    std::vector<Event> _dispatchBuffer;
    std::vector<std::pair<uint64_t, PairState*>> _stayBuffer;
    std::vector<ContactPoint2D> _contactBuffer;
    std::vector<AreaEffector2D*> _effectorBuffer;
    std::vector<b2Body*> _pushedBuffer;
    std::vector<Rigidbody2D*> _massBuffer;
    std::vector<Collider2D*> _scratchColliders; // queries' lists, lent out while a query runs
    std::vector<Collider2D*> _scratchInside;
    std::vector<RayFound> _scratchFound;
    std::vector<RaycastHit2D> _scratchHits;
    std::vector<uint64_t> _suspects;
    std::vector<std::function<void()>> _deferred;

    EndMode _endMode = EndMode::Definite;
    bool _inStep = false;
    bool _syncing = false;
    uint64_t _syncedLayerEpoch = ~0ull; // GameObject::LayerEpoch() when layers were last looked at
    bool _tearingDown = false;
    bool _hooked = false;
    uint64_t _stepCount = 0;

    bool _boundsValid = false;
    bool _boundsEmpty = true;
    Vec2 _boundsMin, _boundsMax;
};

} // namespace Eng
