#pragma once
#include "src/game_data/records/CatalogueRecords.h"
#include "src/game_data/records/GameEnums.h"

#include <vector>

namespace Velk21::MapBattle {

// One battle's flag picture in the campaign grid.
struct MapBattleImageData {
    IDMapBattle idBattle = IDMapBattle::None;
    SpriteKey imgBackground;
    // An entry for no battle, without picture.
    static MapBattleImageData NewDefault() { return {}; }
    // True for an entry of no battle.
    bool IsEmpty() const { return idBattle == IDMapBattle::None; }
};

// The grid's flag pictures, by battle.
class MapBattleImageConfig {
public:
    std::vector<MapBattleImageData> mapBattleImages;
    // The first entry of `id`, or the default entry.
    MapBattleImageData GetMapBattleImage(IDMapBattle id) const {
        for (const auto& e : mapBattleImages)
            if (e.idBattle == id) return e;
        return MapBattleImageData::NewDefault();
    }
};

} // namespace Velk21::MapBattle
