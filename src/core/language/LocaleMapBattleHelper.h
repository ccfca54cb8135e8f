#pragma once
#include "src/game_data/records/GameEnums.h"

#include <string>

namespace MorvaGames {

// Texts of "map-battle_table" in the selected locale.
class LocaleMapBattleHelper {
public:
    // "map_name_{0}" / "map_detail_{0}" with the battle's number in decimal (1 for the first).
    static std::string GetLocalizeName(IDMapBattle idBattle);
    static std::string GetLocalizeDetail(IDMapBattle idBattle);
    // "toast_locked_battle".
    static std::string GetToastLockedBattle();
    // The fixed text "Comming Soon", the same in every language.
    static std::string GetToastCommingSoonBattle();
};

} // namespace MorvaGames
