#pragma once
#include "src/battle/control/CommonDiffController.h"

#include "engine/core/GameObject.h"

namespace Velk21::GameBattleController {

// Whether a scene object is active at one difficulty.
struct EnableDiffData {
    bool isEnable = false;
};

// Shows or hides a scene object by difficulty when it starts.
class EnableDiffController : public CommonDiffController<EnableDiffData> {
public:
    Eng::Ref<Eng::GameObject> objEnable;

protected:
    // With an entry for the difficulty: objEnable's active flag.
    void Start() override;
};

} // namespace Velk21::GameBattleController
