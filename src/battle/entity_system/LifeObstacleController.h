#pragma once
#include "src/battle/entity_system/LifeEntityController.h"

#include "engine/physics2d/Collider2D.h"
#include "engine/render/Renderers.h"

#include <vector>

namespace MorvaGames::EntityLife {

// A breakable obstacle: broken, its renderers and colliders go off and its broken graphic shows.
class LifeObstacleController : public LifeEntityController {
public:
    std::vector<Eng::Ref<Eng::SpriteRenderer>> weaponSprite;
    std::vector<Eng::Ref<Eng::Collider2D>> colliders;
    Eng::Ref<Eng::GameObject> brokenGraphic;

    void OnDamageGraphic() override {}
    void OnHealthGraphic() override {}
    void OnDiedGraphic() override;
};

} // namespace MorvaGames::EntityLife
