/*
 * Answers the player's confirmation on the bus with a second message that carries the target
 * position taken from the enemy manager at that moment.
 */
#include "src/battle/control/AllyCallArtilleryCommand.h"

#include "src/core/message/DisposableExtensions.h"
#include "src/core/message/MorvaPipe.h"

namespace MorvaGames::Velk21::GameBattleController {

using MorvaMessage::DisposableExtensions;
using MorvaMessage::MorvaPipe;

void AllyCallArtilleryCommand::Awake() {
    DisposableExtensions::DisposeOnDestroy(
        MorvaPipe::Subscriber<AllyCallArtilleryConfirmPayload>(this, &AllyCallArtilleryCommand::OnAllyCallArtilleryConfirm),
        *this);
}

void AllyCallArtilleryCommand::OnAllyCallArtilleryConfirm(AllyCallArtilleryConfirmPayload) {
    auto* manager = armyEnemyManager.get();
    if (!manager) return;
    // The true marks the player's side, so a CallArtilleryController with isAlly unset ignores
    // this call.
    if (auto position = manager->GetLowestXPositionEnemy()) MorvaPipe::Publish(CallArtilleryPayload{*position, true});
}

} // namespace MorvaGames::Velk21::GameBattleController
