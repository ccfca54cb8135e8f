#pragma once
#include "src/battle/ammunition/Weapon.h"
#include "src/battle/entity_system/LifeEntityController.h"

#include "engine/render/Renderers.h"

#include <vector>

namespace MorvaGames::EntityLife {

// A gun's health: its death destroys the weapon (whose report then announces it) and blackens
// the gun's sprites.
class LifeCannonController : public LifeEntityController {
public:
    Eng::Ref<Velk43::Ammunition::Weapon> weapon;
    std::vector<Eng::Ref<Eng::SpriteRenderer>> weaponSprite;

    void OnDamageGraphic() override {}
    void OnHealthGraphic() override {}
    void OnDiedGraphic() override;
};

} // namespace MorvaGames::EntityLife
