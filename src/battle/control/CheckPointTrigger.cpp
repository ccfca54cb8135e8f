/*
 * Filters what enters the trigger by layer, notifies the listeners, then halts the entrant. The
 * soldier part and the physics part each apply only where that component exists.
 */
#include "src/battle/control/CheckPointTrigger.h"

#include "src/battle/characters/ArmyController.h"

#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Rigidbody2D.h"

namespace Velk21::GameBattleController {

void CheckPointTrigger::OnTriggerEnter2D(Eng::Collider2D& other) {
    Eng::GameObject& go = other.gameObject();
    // The mask holds one bit per layer: an object on layer 8 passes only if bit 8 (value 256) is
    // set.
    if ((layerMask & (1u << go.layer())) == 0) return;
    OnCheckPointAction.Invoke();
    if (auto* army = go.GetComponent<MorvaGames::Ingame::GameCharacter::ArmyController>()) {
        army->SetJoystick(nullptr);
        army->SetState(MorvaGames::Ingame::GameCharacter::ArmyState::Flag);
    }
    if (auto* body = go.GetComponent<Eng::Rigidbody2D>()) {
        body->SetLinearVelocity({0.0f, 0.0f});
        // Held on x only (it may still settle on the ground); a frozen rotation stays frozen.
        body->SetConstraints(Eng::RigidbodyConstraints2D::FreezePositionX |
                             (body->constraints() & Eng::RigidbodyConstraints2D::FreezeRotation));
    }
}

} // namespace Velk21::GameBattleController
