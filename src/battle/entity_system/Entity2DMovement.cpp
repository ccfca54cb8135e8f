/*
 * Gives the movement classes guarded access to the body: without one, velocity reads as zero and
 * writes do nothing.
 */
#include "src/battle/entity_system/Entity2DMovement.h"

#include "engine/core/GameObject.h"

#include <cmath>

namespace MorvaGames::EntityBehaviours {

void Entity2DMovement::Awake() {
    statsDataMovement = defaultStatsDataMovement;
    if (!rigidbody2D) rigidbody2D = GetComponent<Eng::Rigidbody2D>();
    // Overrides whatever the flags were set to before waking.
    canMove = true;
    canRotate = true;
}

Eng::Vec2 Entity2DMovement::Velocity() const {
    auto* body = rigidbody2D.get();
    return body ? body->velocity() : Eng::Vec2{};
}

void Entity2DMovement::SetVelocity(Eng::Vec2 v) {
    if (auto* body = rigidbody2D.get()) body->SetVelocity(v);
}

void Entity2DMovement::SetCanMove(bool isOn) {
    // Clears vertical speed too, and does so when movement is being allowed as well as forbidden.
    SetVelocity({0.0f, 0.0f});
    canMove = isOn;
}

bool Entity2DMovement::IsMovingX() const { return std::fabs(Velocity().x) > 0.1f; }
bool Entity2DMovement::IsMovingY() const { return std::fabs(Velocity().y) > 0.1f; }

} // namespace MorvaGames::EntityBehaviours
