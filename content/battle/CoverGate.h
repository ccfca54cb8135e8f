#pragma once
// Clears the earth bank in front of the player's guns while an infantry phase runs, so the
// soldiers (who cannot all jump it) walk on; it stands again, as the difficulty left it, when the
// battle goes back to its guns.
#include "src/battle/control/ScriptingController.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

#include <vector>

namespace Content {

class CoverGate : public Eng::Behaviour {
public:
    std::vector<Eng::Ref<Velk21::GameBattleController::ScriptingController>> infantryPhases; // that clear it
    Eng::Ref<Eng::GameObject> cover;                                                         // the bank

protected:
    // Hidden while any listed phase runs; otherwise back as it was before.
    void Update() override;

private:
    bool _cleared = false;
    bool _wasActive = false;
};

} // namespace Content
