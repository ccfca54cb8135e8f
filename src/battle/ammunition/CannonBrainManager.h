#pragma once
#include "src/battle/ammunition/CannonBrainController.h"
#include "src/battle/ammunition/CannonBrainPayloads.h"
#include "src/battle/ammunition/WeaponPayloads.h"

#include "engine/core/Component.h"

#include <vector>

namespace MorvaGames::Velk43::Ammunition {

// The scene's one counter-battery dispatcher: lists the brains that announce themselves and hands
// each announced shot to one of them.
//
// It starts after every other component of its start phase, so the brains placed in the scene
// (the player's guns) announce themselves before it listens and are never offered a shot; guns
// spawned later, the enemy's, are heard.
class CannonBrainManager : public Eng::Behaviour {
public:
    static constexpr int kExecutionOrder = 1000;
    int ExecutionOrder() const override { return kExecutionOrder; }

    // Appends the announced brain (never removed).
    void OnCannonBrainSpawn(CannonBrainSpawnPayload data);
    // Skipping Destroyed brains: the first that is not targeting, else the one with the smallest
    // cooldown (the earlier of equals), gets the shot; no other brain is tried.
    void OnWeaponFire(WeaponFirePayload data);

    // The brains in the order they announced themselves.
    const std::vector<Eng::Ref<CannonBrainController>>& CannonBrains() const { return _cannonBrains; }

protected:
    // Subscribes both handlers for the manager's lifetime.
    void Start() override;

private:
    std::vector<Eng::Ref<CannonBrainController>> _cannonBrains;
};

} // namespace MorvaGames::Velk43::Ammunition
