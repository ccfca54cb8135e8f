#pragma once
#include "src/battle/ammunition/CannonBrainController.h"
#include "src/battle/ammunition/WeaponController.h"
#include "src/battle/control/CallArtilleryPayloads.h"
#include "src/battle/control/KeptQueue.h"

#include "engine/core/Component.h"
#include "engine/math/Vec.h"

#include <functional>
#include <vector>

namespace MorvaGames::Velk21::GameBattleController {

// Fires one side's guns at a called position: one queued shot per live brain of the side, one
// shot per delay step.
class CallArtilleryController : public Eng::Behaviour {
public:
    using WeaponController = Velk43::Ammunition::WeaponController;
    using CannonBrainController = Velk43::Ammunition::CannonBrainController;

    // One queued shot.
    struct FireOp {
        Eng::Ref<CannonBrainController> Cannon;
        Eng::Vec3 Position;
    };

    bool isAlly = false; // the side it serves: true = the player's guns
    // The side's guns, asked when the brain list is rebuilt: the artillery phase's player guns
    // for the player's side, the guns it spawned for the enemy's (the scene wires it).
    std::function<std::vector<Eng::Ref<WeaponController>>()> sideWeapons;
    float delayStep = 0.2f; // seconds between two queued shots

    // Ignores the other side's calls; rebuilds the brain list when none of its brains is alive
    // (dropping the call when still none is), queues one shot per listed brain, and lets an idle
    // queue fire at the next update.
    void OnCallArtillery(CallArtilleryPayload data);
    // Lists the brain of every existing side gun that is not Destroyed.
    void UpdateAvailableArtillery();

    const std::vector<Eng::Ref<CannonBrainController>>& AvailableArtillery() const { return _availableArtillery; }
    size_t QueuedShots() const { return _fireQueue.size(); }

protected:
    // Subscribes OnCallArtillery for the controller's lifetime.
    void Start() override;
    // Counts the delay down, or fires the oldest queued shot and waits a delay step.
    void Update() override;

private:
    bool AnyBrainAlive() const;

    std::vector<Eng::Ref<CannonBrainController>> _availableArtillery;
    KeptQueue<FireOp> _fireQueue;
    float _delayTimer = 0.0f;
};

} // namespace MorvaGames::Velk21::GameBattleController
