#pragma once
#include "src/battle/control/DiffData.h"
#include "src/game_data/holders/MapBattleDataHolder.h"

#include "engine/core/Component.h"
#include "engine/di/Container.h"

#include <vector>

namespace Velk21::GameBattleController {

// Picks the value of the difficulty being played from a per-difficulty list.
template <class T>
class CommonDiffController : public Eng::Behaviour, public Eng::DI::IInjectable {
public:
    MapBattleDataHolder* mapBattleDataHolder = nullptr; // injected
    std::vector<DiffData<T>> diffData;                  // one entry per difficulty that needs a value


    // The difficulty of the battle being played (None before the progress is known).
    BattleDiffType CurrentDiffType() const {
        if (!mapBattleDataHolder) return BattleDiffType::None;
        auto record = mapBattleDataHolder->Data();
        return record ? record->currentDiffType : BattleDiffType::None;
    }
    // The first entry of the current difficulty, read now; an empty record when none matches.
    DiffData<T> GetCurrentDiffData() const {
        const BattleDiffType current = CurrentDiffType();
        for (const auto& entry : diffData)
            if (entry.diffType == current) return entry;
        return DiffData<T>{};
    }

    void Inject(Eng::DI::IObjectResolver& resolver) override {
        mapBattleDataHolder = resolver.Resolve<MapBattleDataHolder>();
    }
};

} // namespace Velk21::GameBattleController
