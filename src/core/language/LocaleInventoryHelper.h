#pragma once
#include <string>
#include <string_view>

namespace MorvaGames {

// Text of an entry of "inventory_table" ("weapon_{0}" by item number) in the selected locale.
class LocaleInventoryHelper {
public:
    static std::string GetLocale(std::string_view keyLocale);
};

} // namespace MorvaGames
