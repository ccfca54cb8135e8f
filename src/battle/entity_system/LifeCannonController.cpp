/*
 * Shows a gun's death on its weapon and sprites.
 */
#include "src/battle/entity_system/LifeCannonController.h"

#include "src/battle/ammunition/Weapon.h"

namespace MorvaGames::EntityLife {

void LifeCannonController::OnDiedGraphic() {
    using Velk43::Ammunition::WeaponState;
    // A weapon that is already Destroyed is left alone, so its change of state is not requested
    // twice.
    if (auto* w = weapon.get())
        if (w->State() != WeaponState::Destroyed) w->ChangeState(WeaponState::Destroyed);
    for (auto& sprite : weaponSprite)
        if (auto* s = sprite.get()) s->color = Eng::Color{0.0f, 0.0f, 0.0f, 1.0f};
}

} // namespace MorvaGames::EntityLife
