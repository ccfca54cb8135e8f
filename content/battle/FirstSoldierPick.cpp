/*
 * Walks the manager's allies in list order and publishes one pick message for the first living
 * one, skipping references that resolve to null.
 */
#include "content/battle/FirstSoldierPick.h"

#include "src/core/message/MorvaPipe.h"

namespace Content {

void FirstSoldierPick::Start() {
    auto* manager = allies.get();
    if (!manager) return;
    for (const auto& ally : manager->Allies())
        if (auto* army = ally.get(); army && army->IsAlive()) {
            MorvaMessage::MorvaPipe::Publish(MorvaGames::Ingame::GameCharacter::PickCharacterPayload{ally});
            return;
        }
}

} // namespace Content
