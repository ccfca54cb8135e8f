#pragma once
#include "src/battle/control/GameState.h"
#include "src/battle/control/ScriptingPayloads.h"
#include "src/battle/control/ScriptingType.h"
#include "src/battle/entity_system/EntityBehaviour.h"

#include "engine/render/Renderers.h"

#include <vector>

namespace Velk21::GameBattleController {

// How fast the light dims while a phase of one kind runs.
struct LightTimeToMinData {
    Velk21::GameBattleController::ScriptingType scriptingType = Velk21::GameBattleController::ScriptingType::None;
    float timeToMin = 0.0f; // seconds per unit of intensity
};

// Dims the scene's global light while the battle is playing, at a rate set by the kind of phase
// running.
class GlobalLightController : public MorvaGames::EntitySystem::EntityBehaviour {
public:
    float intensityMin = 0.01f;
    float intensityMax = 1.0f;
    std::vector<LightTimeToMinData> lightTimeToMinData;
    Eng::Ref<Eng::Light2D> light2D;


    // The battle's state (the light dims only while Playing).
    void OnChangeGameState(MorvaGames::EntitySystem::GameState state);
    // The rate of the first entry of the phase's kind; unchanged when none lists it.
    void OnChangeScripting(ScriptingRunningPayload payload);
    // While Playing and above the minimum: loses deltaTime / timeToMin, down to the minimum,
    // and sets the light to it.
    void OnUpdate() override;

    float Intensity() const { return _intensity; }
    float TimeToMin() const { return _timeToMin; }

protected:
    // Starts at intensityMax and hears the battle's state changes and phase starts for its
    // lifetime.
    void Awake() override;

private:
    void OnGameState(MorvaGames::EntitySystem::GameStatePayload payload) { OnChangeGameState(payload.gameState); }

    MorvaGames::EntitySystem::GameState _state = MorvaGames::EntitySystem::GameState::Ready;
    float _intensity = 1.0f;
    float _timeToMin = 1000.0f;
};

} // namespace Velk21::GameBattleController
