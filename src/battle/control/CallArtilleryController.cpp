/*
 * Turns a call for one side into a queue of single shots, fired in turn from Update. The brain
 * list is kept between calls and refreshed only when none of its brains lives, so the life of a
 * gun is checked again when its shot comes up.
 */
#include "src/battle/control/CallArtilleryController.h"

#include "src/core/message/DisposableExtensions.h"
#include "src/core/message/MorvaPipe.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <algorithm>

namespace MorvaGames::Velk21::GameBattleController {

using MorvaMessage::DisposableExtensions;
using MorvaMessage::MorvaPipe;
using Velk43::Ammunition::WeaponState;

namespace {
bool IsLive(const CallArtilleryController::CannonBrainController* brain) {
    return brain && brain->State() != WeaponState::Destroyed;
}
} // namespace

void CallArtilleryController::Start() {
    DisposableExtensions::DisposeOnDestroy(
        MorvaPipe::Subscriber<CallArtilleryPayload>(this, &CallArtilleryController::OnCallArtillery), *this);
}

bool CallArtilleryController::AnyBrainAlive() const {
    return std::any_of(_availableArtillery.begin(), _availableArtillery.end(),
                       [](const auto& brain) { return IsLive(brain.get()); });
}

void CallArtilleryController::UpdateAvailableArtillery() {
    _availableArtillery.clear();
    // The list is already cleared here, so without a wired source no old brain stays listed.
    if (!sideWeapons) return;
    for (const auto& ref : sideWeapons()) {
        WeaponController* gun = ref.get();
        if (!gun) continue;
        auto* brain = gun->gameObject().GetComponent<CannonBrainController>();
        if (IsLive(brain)) _availableArtillery.emplace_back(brain);
    }
}

void CallArtilleryController::OnCallArtillery(CallArtilleryPayload data) {
    if (data.IsAlly != isAlly) return;
    // Rebuilt whenever every listed brain is gone, not only when the list is empty: otherwise the
    // guns of a later phase would never answer a call once the first guns were destroyed.
    if (!AnyBrainAlive()) UpdateAvailableArtillery();
    if (_availableArtillery.empty()) return;
    // Each entry keeps its own call's position, so two calls on 3 listed brains queue 6 shots in
    // call order. Listed brains that have been destroyed are queued too.
    for (const auto& brain : _availableArtillery) _fireQueue.push_back({brain, data.Position});
    if (_delayTimer < 0.0001f) _delayTimer = 0.0f;
}

void CallArtilleryController::Update() {
    if (_fireQueue.empty()) return;
    if (_delayTimer > 0.0f) {
        // With a 0.2 s step and 0.06 s frames, four updates count down to -0.04 and the fifth
        // fires.
        _delayTimer -= Eng::Time::deltaTime();
        return;
    }
    FireOp op = _fireQueue.front();
    _fireQueue.pop_front();
    // A gun lost while its shot waited drops that shot, which still costs a delay step.
    if (CannonBrainController* brain = op.Cannon.get(); IsLive(brain)) brain->WeaponFire(Eng::Vec2{op.Position.x, op.Position.y});
    // A negative step counts as zero, which fires one shot per update.
    _delayTimer = std::max(0.0f, delayStep);
}

} // namespace MorvaGames::Velk21::GameBattleController
