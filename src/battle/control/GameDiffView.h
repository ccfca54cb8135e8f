#pragma once
#include "src/battle/control/CommonDiffController.h"

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace Velk21::GameBattleController {

// The badge of one difficulty.
struct GameDiffViewData {
    Eng::Ref<Eng::Sprite> icon;
};

// The difficulty badge of the battle HUD.
class GameDiffView : public CommonDiffController<GameDiffViewData> {
public:
    Eng::Ref<Eng::Image> icon;
    Eng::Ref<Eng::Text> txtDiff;

protected:
    // With an entry for the difficulty: its icon, and the difficulty's name ("diff_{0}_str").
    void Start() override;
};

} // namespace Velk21::GameBattleController
