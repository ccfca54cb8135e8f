/*
 * Turns keys and battle numbers into text of the selected locale. Each getter except the fixed
 * toast picks a table and a key and goes through Lookup, which builds a new localised string per
 * call. A caller that keeps the returned text must ask again after a language change.
 */
#include "src/core/language/LocaleHelper.h"
#include "src/core/language/LocaleInventoryHelper.h"
#include "src/core/language/LocaleMapBattleHelper.h"
#include "src/core/language/LocaleTables.h"

#include "engine/l10n/Format.h"
#include "engine/l10n/Localization.h"

namespace MorvaGames {

namespace {
// A localised string of the pair, asked for its text now; nothing is cached.
std::string Lookup(const char* table, std::string_view key) {
    return Eng::LocalizedString(table, std::string(key)).GetLocalizedString();
}
} // namespace

std::string LocaleHelper::GetLocale(std::string_view keyLocale) { return Lookup(LocaleTables::Common, keyLocale); }

std::string LocaleInventoryHelper::GetLocale(std::string_view keyLocale) {
    return Lookup(LocaleTables::Inventory, keyLocale);
}

std::string LocaleMapBattleHelper::GetLocalizeName(IDMapBattle idBattle) {
    // The number is put into the pattern before the lookup: battle 1 asks for "map_name_1".
    return Lookup(LocaleTables::MapBattle, Eng::Format(LocaleTables::MapNameKey, EnumToInt(idBattle)));
}

std::string LocaleMapBattleHelper::GetLocalizeDetail(IDMapBattle idBattle) {
    return Lookup(LocaleTables::MapBattle, Eng::Format(LocaleTables::MapDetailKey, EnumToInt(idBattle)));
}

std::string LocaleMapBattleHelper::GetToastLockedBattle() {
    return Lookup(LocaleTables::MapBattle, LocaleTables::ToastLockedBattleKey);
}

std::string LocaleMapBattleHelper::GetToastCommingSoonBattle() { return "Comming Soon"; }

} // namespace MorvaGames
