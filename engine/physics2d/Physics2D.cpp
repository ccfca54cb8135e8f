/*
 * Forwards the module's free functions to the physics world of the current engine. Each call looks
 * the world up again through PhysicsWorld2D::Get, so nothing here holds on to a world when the
 * current engine changes. The first lookup also hooks the world into the engine's physics step, so
 * even reading the gravity has that effect. Arguments pass through unchecked; range checks on
 * layers are the world's work.
 */
#include "engine/physics2d/Physics2D.h"

#include "engine/physics2d/PhysicsWorld2D.h"

namespace Eng {

Transform* RaycastHit2D::transform() const { return collider ? &collider->transform() : nullptr; }

namespace Physics2D {

Vec2 gravity() { return PhysicsWorld2D::Get().gravity(); }
void SetGravity(Vec2 g) { PhysicsWorld2D::Get().SetGravity(g); }

// The order of the layers does not matter. A number outside 0 to 31 logs an error and changes
// nothing.
void IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    PhysicsWorld2D::Get().IgnoreLayerCollision(layer1, layer2, ignore);
}
bool GetIgnoreLayerCollision(int layer1, int layer2) {
    return PhysicsWorld2D::Get().GetIgnoreLayerCollision(layer1, layer2);
}
uint32_t GetLayerCollisionMask(int layer) { return PhysicsWorld2D::Get().GetLayerCollisionMask(layer); }
// Also rewrites this layer's bit in the masks of the other layers.
void SetLayerCollisionMask(int layer, uint32_t mask) { PhysicsWorld2D::Get().SetLayerCollisionMask(layer, mask); }

std::vector<Collider2D*> OverlapCircleAll(Vec2 point, float radius, uint32_t layerMask) {
    return PhysicsWorld2D::Get().OverlapCircleAll(point, radius, layerMask);
}
void OverlapCircleAll(Vec2 point, float radius, std::vector<Collider2D*>& results, uint32_t layerMask) {
    PhysicsWorld2D::Get().OverlapCircleAll(point, radius, results, layerMask);
}
Collider2D* OverlapCircle(Vec2 point, float radius, uint32_t layerMask) {
    return PhysicsWorld2D::Get().OverlapCircle(point, radius, layerMask);
}
std::vector<Collider2D*> OverlapPointAll(Vec2 point, uint32_t layerMask) {
    return PhysicsWorld2D::Get().OverlapPointAll(point, layerMask);
}
Collider2D* OverlapPoint(Vec2 point, uint32_t layerMask) {
    return PhysicsWorld2D::Get().OverlapPoint(point, layerMask);
}

RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask) {
    return PhysicsWorld2D::Get().Raycast(origin, direction, distance, layerMask);
}
std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask) {
    return PhysicsWorld2D::Get().RaycastAll(origin, direction, distance, layerMask);
}

void SyncTransforms() { PhysicsWorld2D::Get().SyncTransforms(); }

} // namespace Physics2D
} // namespace Eng
