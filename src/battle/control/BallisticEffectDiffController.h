#pragma once
#include "src/battle/ammunition/Ballistic.h"
#include "src/battle/ammunition/Effect.h"
#include "src/battle/control/CommonDiffController.h"

namespace Velk21::GameBattleController {

// The effect a projectile starts at one difficulty.
struct BallisticEffectDiffData {
    Eng::Ref<MorvaGames::Velk43::Ammunition::Effect> effect;
};

// Swaps the effect of a projectile (often a shared template) by difficulty when it wakes.
// The projectile's own effect comes back when the component goes with its scene, so the
// override never reaches the next battle.
class BallisticEffectDiffController : public CommonDiffController<BallisticEffectDiffData> {
public:
    Eng::Ref<MorvaGames::Velk43::Ammunition::Ballistic> ballistic;

protected:
    // With an entry for the difficulty: ballistic.effectUsing := the entry's effect.
    void Awake() override;
    // Restores the effect it replaced, unless something else changed it since.
    void OnDestroy() override;

private:
    bool _applied = false;
    Eng::Ref<MorvaGames::Velk43::Ammunition::Effect> _original;
    Eng::Ref<MorvaGames::Velk43::Ammunition::Effect> _override;
};

} // namespace Velk21::GameBattleController
