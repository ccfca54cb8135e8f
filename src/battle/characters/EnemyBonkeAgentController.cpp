/*
 * Casts one horizontal ray per update and asks the main weapon to attack on each update in which
 * the ray hits, with no roles or timers of its own.
 */
#include "src/battle/characters/EnemyBonkeAgentController.h"

#include "engine/physics2d/Physics2D.h"

namespace MorvaGames::Ingame::GameCharacter {

void EnemyBonkeAgentController::OnUpdate() {
    auto* life = lifeArmyController.get();
    auto* army = armyController.get();
    if (!life || !life->IsAlive() || !army) return;
    const Eng::Transform* origin = raycastPoint ? raycastPoint.get() : &transform();
    const Eng::Vec3 at = origin->position();
    const bool right = !bodyTransform || bodyTransform->localRotation().y == 0.0f;
    auto hit = Eng::Physics2D::Raycast({at.x, at.y}, {right ? 1.0f : -1.0f, 0.0f}, detectRadius, enemyLayerMask);
    // Set before the return below, so a miss also clears the target of the last update.
    _currentTarget = hit ? &hit.collider->transform() : nullptr;
    if (!hit) return;
    if (auto* main = army->MainWeaponController()) main->OnAttackWeapon();
}

} // namespace MorvaGames::Ingame::GameCharacter
