/*
 * Paints one campaign cell in a single pass: SetUp picks the flag picture by battle, then walks
 * the status entries to switch their icons and set the flag's greyness.
 */
#include "src/front_end/map_battle/ItemStatusBattleView.h"

#include "src/game_data/report_views/ItemSprites.h"

namespace Velk21::MapBattle {

void ItemStatusBattleView::SetUp(IDMapBattle id, MapBattlePlayStatus status, MapBattlePlayStatus configStatus) {
    _idMapBattle = id;
    _status = configStatus;
    if (mapBattleImageConfig && imgFlag) {
        const MapBattleImageData image = mapBattleImageConfig->GetMapBattleImage(id);
        if (!image.IsEmpty()) imgFlag->SetSprite(ItemSprites::Get(image.imgBackground));
    }
    const bool comingSoon = configStatus == MapBattlePlayStatus::CommingSoon;
    for (const DataSprite& entry : dataSprites) {
        const MapBattlePlayStatus shown = comingSoon ? MapBattlePlayStatus::CommingSoon : status;
        if (entry.objIcon) entry.objIcon->SetActive(entry.status == shown);
        // Greyness follows the `status` argument even for a coming-soon battle: with status
        // Locked, the coming-soon icon shows but the Locked entry decides the grey.
        if (entry.status == status && grayscaleEffect) grayscaleEffect->SetGrayscale(entry.isGrayscale);
    }
}

} // namespace Velk21::MapBattle
