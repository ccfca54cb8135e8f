/*
 * Enters the effector in the current engine's physics world on enable and takes it out on disable
 * or destruction.
 */
#include "engine/physics2d/AreaEffector2D.h"

#include "engine/physics2d/PhysicsWorld2D.h"

namespace Eng {

AreaEffector2D::~AreaEffector2D() {
    if (_rt.world) _rt.world->RemoveEffector(*this);
}

void AreaEffector2D::OnEnable() { PhysicsWorld2D::Get().AddEffector(*this); }

void AreaEffector2D::OnDisable() {
    if (_rt.world) _rt.world->RemoveEffector(*this);
}

} // namespace Eng
