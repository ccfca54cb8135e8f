/*
 * Plays a soldier's death: OnDied raises the event, then OnDiedGraphic publishes the kill and
 * changes the look. SetDeActive stands apart: the death path here does not call it, so colliders
 * and body stay as they are unless a caller turns them off.
 */
#include "src/battle/entity_system/LifeArmyController.h"

#include "src/battle/ammunition/WeaponPayloads.h"
#include "src/core/message/MorvaPipe.h"

#include "engine/tween/Tween.h"

namespace MorvaGames::Ingame::GameCharacter {

void LifeArmyController::SetDeActive() {
    for (auto& collider : armyCollider)
        if (auto* c = collider.get()) c->SetEnabled(false);
    if (auto* body = armyBody.get()) body->SetBodyType(Eng::RigidbodyType2D::Static);
}

void LifeArmyController::OnDied() {
    OnDiedAction.Invoke();
    OnDiedGraphic();
}

void LifeArmyController::OnDiedGraphic() {
    MorvaMessage::MorvaPipe::Publish(Velk43::Ammunition::ShotDownPayload{kSoldierReportId, isEnemy});
    if (auto* main = mainArmySprite.get()) {
        Eng::Ref<Eng::SpriteRenderer> sprite(main);
        // Runs on after this method returns, so the lambdas hold their own copy of the Ref.
        Eng::Tween::To<Eng::Color>(
            Eng::Ref<Eng::Object>(main), [sprite] { return sprite->color; },
            [sprite](Eng::Color c) { sprite->color = c; }, dieColor, kDieFadeSeconds);
    }
    // These sprites take the death colour at once, without the fade.
    for (auto& renderer : armySprite)
        if (auto* s = renderer.get()) s->color = dieColor;
    for (auto& go : graphicDestroy)
        if (auto* g = go.get()) g->SetActive(true);
    for (auto& go : graphicLive)
        if (auto* g = go.get()) g->SetActive(false);
}

} // namespace MorvaGames::Ingame::GameCharacter
