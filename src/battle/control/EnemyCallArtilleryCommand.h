#pragma once
#include "src/battle/characters/CharacterPayloads.h"
#include "src/battle/control/CallArtilleryPayloads.h"
#include "src/battle/entity_system/EntityBehaviour.h"

#include "engine/core/Transform.h"

namespace MorvaGames::Velk21::GameBattleController {

// The enemy's own artillery calls: on a timer, at the soldier the player last picked.
class EnemyCallArtilleryCommand : public EntitySystem::EntityBehaviour {
public:
    float intervalSeconds = 3.0f; // base time between two calls
    float startDelay = 0.0f;      // time before the first call
    float randomJitter = 0.0f;    // largest random change of each interval
    bool enabledAutoCall = true;  // the timer runs only while set


    // intervalSeconds := interval, startDelay := firstCallDelay, timer := max(0, firstCallDelay).
    void SetIntervalSeconds(float interval, float firstCallDelay);
    // The picked soldier becomes the target; a pick of nobody keeps the previous one.
    void OnPickCharacter(Ingame::GameCharacter::PickCharacterPayload data);

    // Counts the timer down; once expired and with a target, calls at the target and draws the
    // next interval: max(0.05, max(0.05, intervalSeconds) + jitter).
    void OnUpdate() override;

    float Timer() const { return _timer; }

protected:
    // Sets the first delay and subscribes OnPickCharacter for the component's lifetime.
    void Awake() override;

private:
    float _timer = 0.0f;
    Eng::Ref<Eng::Transform> _target;
};

} // namespace MorvaGames::Velk21::GameBattleController
