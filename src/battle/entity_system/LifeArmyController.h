#pragma once
#include "src/battle/entity_system/LifeEntityController.h"

#include "engine/math/Color.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/Renderers.h"

#include <vector>

namespace MorvaGames::Ingame::GameCharacter {

// A soldier's health: its death reports a kill (item 1000 with its side), fades the body to the
// death colour and swaps the live graphics for the dead ones.
class LifeArmyController : public EntityLife::LifeEntityController {
public:
    static constexpr int32_t kSoldierReportId = 1000;
    static constexpr float kDieFadeSeconds = 0.2f;

    Eng::Ref<Eng::SpriteRenderer> mainArmySprite;
    std::vector<Eng::Ref<Eng::SpriteRenderer>> armySprite;
    std::vector<Eng::Ref<Eng::Collider2D>> armyCollider;
    Eng::Ref<Eng::Rigidbody2D> armyBody;
    bool isEnemy = false;
    Eng::Color dieColor = Eng::Color{0.35f, 0.35f, 0.35f, 1.0f};
    std::vector<Eng::Ref<Eng::GameObject>> graphicDestroy;
    std::vector<Eng::Ref<Eng::GameObject>> graphicLive;

    // Turns the soldier's colliders off and makes its body static (it lies where it fell).
    void SetDeActive();

    void OnDied() override;
    void OnDamageGraphic() override {}
    void OnHealthGraphic() override {}
    void OnDiedGraphic() override;
};

} // namespace MorvaGames::Ingame::GameCharacter
