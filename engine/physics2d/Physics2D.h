#pragma once
// The 2D physics module: bodies, colliders, the area effector, layers and scene queries.
#include "engine/math/Mathf.h"
#include "engine/math/Vec.h"
#include "engine/physics2d/AreaEffector2D.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/LayerMask.h"
#include "engine/physics2d/Rigidbody2D.h"

#include <cstdint>
#include <vector>

namespace Eng {

// The result of a ray cast. Empty (false) when nothing was hit.
struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Rigidbody2D* rigidbody = nullptr; // the collider's body (null for a body-less collider)
    Vec2 point;
    Vec2 normal;         // surface normal at the hit; -direction when the ray starts inside
    float distance = 0;  // from the origin; 0 when the ray starts inside the collider
    float fraction = 0;  // distance / the length actually cast (see Physics2D::Raycast)

    explicit operator bool() const { return collider != nullptr; }
    Transform* transform() const;
};

// Scene queries and settings of the current engine's 2D world.
//
// Every query first pushes changed transforms to the bodies, so it sees the poses written just
// before it. Queries see triggers, test the layer of the collider's object against `layerMask`,
// skip disabled colliders (and those on inactive objects, or whose destruction is pending) and
// report each collider once. Results are engine colliders, valid until the end of the frame.
namespace Physics2D {

inline constexpr uint32_t AllLayers = 0xFFFFFFFFu;
inline constexpr float Infinity = Mathf::Infinity;

// Gravity of the current world (default (0, -9.81)).
Vec2 gravity();
void SetGravity(Vec2 gravity);

// The 32x32 layer collision matrix (all pairs collide by default). Changes apply from the next
// step, also to contacts that already touch.
void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
bool GetIgnoreLayerCollision(int layer1, int layer2);
// Bit n set = `layer` collides with layer n.
uint32_t GetLayerCollisionMask(int layer);
void SetLayerCollisionMask(int layer, uint32_t mask);

// The colliders overlapping the circle, ordered by creation (oldest first). A radius of zero
// (or less) is a point query.
std::vector<Collider2D*> OverlapCircleAll(Vec2 point, float radius, uint32_t layerMask = AllLayers);
// The same into `results` (cleared first), so that a caller can keep one list for every query.
void OverlapCircleAll(Vec2 point, float radius, std::vector<Collider2D*>& results, uint32_t layerMask = AllLayers);
// The oldest collider overlapping the circle, or nullptr.
Collider2D* OverlapCircle(Vec2 point, float radius, uint32_t layerMask = AllLayers);
// The colliders containing the point, ordered by creation.
std::vector<Collider2D*> OverlapPointAll(Vec2 point, uint32_t layerMask = AllLayers);
Collider2D* OverlapPoint(Vec2 point, uint32_t layerMask = AllLayers);

// The closest hit along the ray. A collider containing `origin` is a hit at distance 0 (the
// oldest such collider). A zero direction or a zero (or negative) distance makes a point query
// at `origin`. An infinite (or very long) distance is clamped to the extent of the world, and
// `fraction` is then relative to the clamped length.
RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = Infinity, uint32_t layerMask = AllLayers);
// Every collider along the ray, once each (its nearest hit), nearest first; ties by creation.
// Colliders containing the origin come first at distance 0.
std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance = Infinity,
                                     uint32_t layerMask = AllLayers);

// Pushes changed transforms to the bodies now (queries and steps do this themselves).
void SyncTransforms();

} // namespace Physics2D
} // namespace Eng
