#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vec.h"

namespace Eng {

// A character moved by explicit steps rather than by forces. This build has no 3D physics, so a
// move simply translates the object in world space.
class CharacterController : public Behaviour {
public:
    // Moves the object by `motion` (world units).
    void Move(Vec3 motion);
};

} // namespace Eng
