/*
 * Listens to the game-state messages from Awake until OnDestroy and turns each into two switches
 * on the movement, one for moving and one for turning.
 */
#include "src/battle/characters/CharacterControlState.h"

#include "src/core/message/MorvaPipe.h"

namespace MorvaGames::Ingame::GameCharacter {

using MorvaMessage::MorvaPipe;

void CharacterControlState::Awake() {
    MorvaPipe::Subscriber<EntitySystem::GameStatePayload>(this, &CharacterControlState::OnGameState);
}

void CharacterControlState::OnDestroy() {
    MorvaPipe::Unsubscriber<EntitySystem::GameStatePayload>(this, &CharacterControlState::OnGameState);
}

void CharacterControlState::OnGameState(EntitySystem::GameStatePayload payload) {
    auto* move = entity2DMovement.get();
    // A message that comes while no movement is set is dropped, not kept for later.
    if (!move) return;
    const bool playing = payload.gameState == EntitySystem::GameState::Playing;
    move->SetCanMove(playing);
    move->canRotate = playing;
}

} // namespace MorvaGames::Ingame::GameCharacter
