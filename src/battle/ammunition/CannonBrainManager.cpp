/*
 * Collects gunner brains as they announce themselves over the pipe and passes each shot message to
 * at most one of them. The chosen brain checks the shooter's tag itself, so being chosen does not
 * yet mean that it fires back.
 */
#include "src/battle/ammunition/CannonBrainManager.h"

#include "src/core/message/DisposableExtensions.h"
#include "src/core/message/MorvaPipe.h"

namespace MorvaGames::Velk43::Ammunition {

using MorvaMessage::DisposableExtensions;
using MorvaMessage::MorvaPipe;

void CannonBrainManager::Start() {
    DisposableExtensions::DisposeOnDestroy(
        MorvaPipe::Subscriber<CannonBrainSpawnPayload>(this, &CannonBrainManager::OnCannonBrainSpawn), *this);
    DisposableExtensions::DisposeOnDestroy(
        MorvaPipe::Subscriber<WeaponFirePayload>(this, &CannonBrainManager::OnWeaponFire), *this);
}

void CannonBrainManager::OnCannonBrainSpawn(CannonBrainSpawnPayload data) {
    if (data.Controller) _cannonBrains.push_back(data.Controller);
}

void CannonBrainManager::OnWeaponFire(WeaponFirePayload data) {
    CannonBrainController* chosen = nullptr;
    for (const auto& ref : _cannonBrains) {
        CannonBrainController* brain = ref.get();
        if (!brain || brain->State() == WeaponState::Destroyed) continue;
        if (!brain->IsTargeting()) {
            chosen = brain;
            break;
        }
        // Only busy brains get here. With cooldowns 3, 1 and 1 the second is kept, since a tie
        // does not replace it.
        if (!chosen || brain->CurrentCoolDown() < chosen->CurrentCoolDown()) chosen = brain;
    }
    if (chosen) chosen->WeaponFire(data);
}

} // namespace MorvaGames::Velk43::Ammunition
