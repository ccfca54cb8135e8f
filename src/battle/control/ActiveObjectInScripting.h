#pragma once
#include "src/battle/control/ScriptingPayloads.h"

#include "engine/core/Component.h"

#include <vector>

namespace Velk21::GameBattleController {

// Shows its objects only while a phase of one of the chosen kinds runs; they keep their state
// until the next phase starts.
class ActiveObjectInScripting : public Eng::Behaviour {
public:
    std::vector<Eng::Ref<Eng::GameObject>> activeObjects;
    std::vector<ScriptingType> scriptingTypeActive;

    // None: nothing; otherwise shows the objects when the type is listed, hides them when not.
    void OnScriptingRunning(ScriptingRunningPayload payload);


protected:
    void Start() override;
};

} // namespace Velk21::GameBattleController
