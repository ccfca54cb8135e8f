/*
 * Moves a character by passing each step straight to its transform.
 */
#include "engine/character/CharacterController.h"

#include "engine/core/GameObject.h"

namespace Eng {

void CharacterController::Move(Vec3 motion) { transform().Translate(motion); }

} // namespace Eng
