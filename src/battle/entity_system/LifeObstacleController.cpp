/*
 * Swaps an obstacle's look when it dies; each reference is tested alone, so an empty one does not
 * stop the rest.
 */
#include "src/battle/entity_system/LifeObstacleController.h"

namespace MorvaGames::EntityLife {

void LifeObstacleController::OnDiedGraphic() {
    for (auto& sprite : weaponSprite)
        if (auto* s = sprite.get()) s->SetEnabled(false);
    for (auto& collider : colliders)
        if (auto* c = collider.get()) c->SetEnabled(false);
    if (auto* broken = brokenGraphic.get()) broken->SetActive(true);
}

} // namespace MorvaGames::EntityLife
