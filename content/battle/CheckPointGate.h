#pragma once
// Shows an infantry phase's goal line only while that phase runs: the flag of a finished phase
// would stop every soldier of the next one that walks through it (and the flag of a later phase
// would stop soldiers before their phase began).
#include "src/battle/control/ScriptingController.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace Content {

class CheckPointGate : public Eng::Behaviour {
public:
    Eng::Ref<Velk21::GameBattleController::ScriptingController> phase; // whose running opens the line
    Eng::Ref<Eng::GameObject> checkpoint;                                // the line: trigger and pole

protected:
    // Hides the line until the phase runs.
    void Start() override;
    // The line is active exactly while the phase runs.
    void Update() override;
};

} // namespace Content
