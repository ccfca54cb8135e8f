#pragma once
#include "src/front_end/map_battle/MapBattleImageConfig.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

#include <memory>
#include <vector>

namespace Velk21::MapBattle {

// The flag picture and status icons of one campaign cell.
class ItemStatusBattleView : public Eng::Behaviour {
public:
    // The icon of one status and whether the flag turns grey with it.
    struct DataSprite {
        MapBattlePlayStatus status = MapBattlePlayStatus::CommingSoon;
        Eng::Ref<Eng::GameObject> objIcon;
        bool isGrayscale = false;
    };
    std::vector<DataSprite> dataSprites;
    Eng::Ref<Eng::Image> imgFlag;
    std::shared_ptr<const MapBattleImageConfig> mapBattleImageConfig;
    // Greyed as the current status's entry says.
    Eng::Ref<Eng::Image> grayscaleEffect;
    IDMapBattle _idMapBattle = IDMapBattle::None;
    MapBattlePlayStatus _status = MapBattlePlayStatus::CommingSoon;

    // Shows the battle's flag (kept when it has none) and the icons of `status`; a battle the
    // catalogue marks coming soon shows only the coming-soon icons.
    void SetUp(IDMapBattle id, MapBattlePlayStatus status, MapBattlePlayStatus configStatus);
};

} // namespace Velk21::MapBattle
