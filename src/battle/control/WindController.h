#pragma once
#include "src/battle/entity_system/EntityBehaviour.h"

#include "engine/physics2d/AreaEffector2D.h"

#include <cstdint>

namespace Velk21::GameBattleController {

// A random wind of whole steps blown through an area effector, drawn anew every few seconds.
class WindController : public MorvaGames::EntitySystem::EntityBehaviour {
public:
    Eng::Ref<Eng::AreaEffector2D> areaEffector2D; // its direction is set on the effector
    float windForceStep = 0.1f;                   // force per step
    bool enableRandomWind = true;
    float changeInterval = 5.0f; // seconds between draws
    int32_t maxRandomWind = 3;   // draws lie in [-maxRandomWind, maxRandomWind]
    float windForceDefault = 0.0f; // editor data; not read


    // windForceStep x the current steps.
    float RealPower() const { return windForceStep * static_cast<float>(_power); }
    int32_t Power() const { return _power; }

    // Sets the steps and the effector's force, and announces WindForceChangePayload.
    void ChangeWinForcePower(int32_t value);
    // While random wind is on: a new draw each time the timer reaches changeInterval (the timer
    // then restarts from 0).
    void OnUpdate() override;

protected:
    // The first draw.
    void Start() override;

private:
    int32_t Draw() const;

    float _timer = 0.0f;
    int32_t _power = 0;
};

} // namespace Velk21::GameBattleController
